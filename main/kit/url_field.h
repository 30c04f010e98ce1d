#pragma once

#include <QWidget>

class QToolButton;

namespace zul {

class CaseLineEdit;

// A web address box, typed in small letters, with a button beside it that
// opens the address in the desktop's browser; the button is enabled while
// the address is not blank.
class UrlField : public QWidget
{
    Q_OBJECT

public:
    explicit UrlField(QWidget *parent = nullptr);

    CaseLineEdit *edit() const { return m_edit; }
    QToolButton *openButton() const { return m_open; }

private:
    void open();

    CaseLineEdit *m_edit;
    QToolButton *m_open;
};

} // namespace zul
