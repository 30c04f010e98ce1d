/*
 * Joins a lower-case edit box and an Open button that hands the trimmed text to the desktop.
 */
#include "main/kit/url_field.h"

#include "main/kit/case_line_edit.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QToolButton>
#include <QUrl>

namespace zul {

UrlField::UrlField(QWidget *parent)
    : QWidget(parent)
    , m_edit(new CaseLineEdit(LetterCase::Lower))
    , m_open(new QToolButton)
{
    m_open->setText(QStringLiteral("Open"));
    m_open->setToolTip(QStringLiteral("Open this address in your web browser"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_open);
    // Focus given to this widget, by code or by a label's buddy, lands in the edit box.
    setFocusProxy(m_edit);

    const auto enableOpen = [this] { m_open->setEnabled(!m_edit->text().trimmed().isEmpty()); };
    connect(m_edit, &QLineEdit::textChanged, this, enableOpen);
    connect(m_open, &QToolButton::clicked, this, &UrlField::open);
    // An empty new box emits no textChanged, so the button's first state is set here.
    enableOpen();
}

void UrlField::open()
{
    // fromUserInput() adds a scheme when a bare host name was typed.
    QDesktopServices::openUrl(QUrl::fromUserInput(m_edit->text().trimmed()));
}

} // namespace zul
