#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zul {

// The about box: the program icon on a white panel, the version line, the
// legal notice and a link to the maker's web site. The link, the panel and
// the icon open the web site.
class TfrmZULAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmZULAbout(QWidget *parent = nullptr);

    // "Version %s" with the program's file version.
    void setVersion(const QString &version);
    void setLegalNotice(const QString &notice);

    QWidget *pnlWhite;
    QLabel *imgIcon;
    QLabel *lblVersion;
    QLabel *lblLegal;
    QLabel *lblWebSite;
    QPushButton *btnOK;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Shows the about box modally, centred on the screen.
void ShowAbout(const QString &version, const QString &legalNotice, QWidget *parent);

} // namespace zul
