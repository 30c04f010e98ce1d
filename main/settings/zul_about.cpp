/*
 * Builds a fixed-size about box and shows it. ShowAbout() makes the dialog on the stack, fills in
 * version and legal notice, centres it and blocks until it is closed. The web site is reached in
 * two ways that end in the same call: the link label's signal, and an event filter for the panel
 * and the icon, which have no click signal of their own.
 */
#include "main/settings/zul_about.h"

#include "main/help_actions.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace zul {

namespace {

constexpr int kIconSize = 96;

QPixmap programIcon()
{
    QPixmap pixmap(kIconSize, kIconSize);
    // A new pixmap has undefined contents, so it is cleared before the icon is drawn over it.
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/main/whistlebook.svg"));
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

QLabel *centred(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TfrmZULAbout::TfrmZULAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , pnlWhite(new QWidget)
    , imgIcon(new QLabel)
    , lblVersion(centred(this))
    , lblLegal(centred(this))
    , lblWebSite(centred(this))
    , btnOK(new QPushButton(QStringLiteral("OK")))
{
    setObjectName(QStringLiteral("frmZULAbout"));
    setWindowTitle(QStringLiteral("About"));
    setModal(true);

    // A plain child widget does not paint its palette's background unless told to.
    pnlWhite->setAutoFillBackground(true);
    QPalette white = pnlWhite->palette();
    white.setColor(QPalette::Window, Qt::white);
    pnlWhite->setPalette(white);
    pnlWhite->setCursor(Qt::PointingHandCursor);
    imgIcon->setPixmap(programIcon());
    imgIcon->setAlignment(Qt::AlignCenter);
    auto *panelLayout = new QHBoxLayout(pnlWhite);
    panelLayout->addWidget(imgIcon);
    pnlWhite->installEventFilter(this);
    imgIcon->installEventFilter(this);

    QFont product = lblVersion->font();
    auto *title = centred(this);
    title->setText(QStringLiteral("Whistlebook"));
    product.setBold(true);
    // Half as large again as the version line: 10 points become 15.
    product.setPointSizeF(product.pointSizeF() * 1.5);
    title->setFont(product);
    lblLegal->setWordWrap(true);
    // The link's target is only a placeholder: the label does not open links itself, and the slot
    // connected below takes no notice of it.
    lblWebSite->setText(QStringLiteral("<a href=\"web\">www.quillmoor.com</a>"));
    lblWebSite->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(lblWebSite, &QLabel::linkActivated, this, &OpenMakerWebSite);

    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlWhite);
    layout->addSpacing(8);
    layout->addWidget(title);
    layout->addWidget(lblVersion);
    layout->addWidget(lblLegal);
    layout->addWidget(lblWebSite);
    layout->addSpacing(8);
    layout->addWidget(btnOK, 0, Qt::AlignCenter);
    setFixedSize(340, 300);
}

void TfrmZULAbout::setVersion(const QString &version)
{
    lblVersion->setText(QStringLiteral("Version %1").arg(version));
}

void TfrmZULAbout::setLegalNotice(const QString &notice)
{
    lblLegal->setText(notice);
}

bool TfrmZULAbout::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == pnlWhite || watched == imgIcon) && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Returning true ends the event here, so a click on the icon is not passed on to the
        // panel, where it would open the site a second time.
        OpenMakerWebSite();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowAbout(const QString &version, const QString &legalNotice, QWidget *parent)
{
    TfrmZULAbout about(parent);
    about.setVersion(version);
    about.setLegalNotice(legalNotice);
    about.adjustSize();
    // Half the dialog is taken off the middle of the area that task bars leave free. On a free
    // area of 1920 x 1040 at the origin that is (959, 519) less (169, 149), so the box goes to
    // (790, 370).
    if (const QScreen *screen = about.screen())
        about.move(screen->availableGeometry().center() - about.rect().center());
    about.exec();
}

} // namespace zul
