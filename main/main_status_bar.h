#pragma once

#include <QStatusBar>

class QLabel;

namespace zul {

// The game count as the status pane shows it: "No Games", "1 Game",
// "1,234 Games".
QString GameCountText(int count);

// The main window's status bar: the legal notice, the game count, the lock
// key indicators (where the window system tells their state) and the version.
// The legal notice takes the width that the other panes leave.
class MainStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit MainStatusBar(const QString &version, QWidget *parent = nullptr);

    void setGameCount(int count);
    QString gameCountText() const;
    QString legalNotice() const;
    QString versionText() const;
    // Whether the CAPS, NUM and SCR panes are shown (they need the window
    // system's keyboard indicators).
    bool showsLockIndicators() const { return !m_locks.isEmpty(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *addPane(const QString &text, int minimumWidth);
    void fitLegalNotice();
    void updateLockIndicators();

    QLabel *m_legal;
    QLabel *m_count;
    QList<QLabel *> m_locks;
    QLabel *m_version;
};

} // namespace zul
