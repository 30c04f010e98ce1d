/*
 * Gives the application its style, palette and icon lookup, and supplies the icons of message
 * boxes. ApplyLook needs an existing QApplication and sets up the theme search that MessageIcon
 * then goes through. If that search finds nothing, MessageIcon loads the file straight from the
 * program's resources, so it doesn't depend on the theme setup alone.
 */
#include "foundation/look.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace zul {

namespace {

const QString kFallbackTheme = QStringLiteral("whistlebook");

// A light palette with one blue accent, the colours the calendar and the
// grids are drawn in.
QPalette lookPalette()
{
    const QColor window(0xf3, 0xf4, 0xf6);
    const QColor text(0x1f, 0x29, 0x33);
    const QColor accent(0x3d, 0x6f, 0xa8);
    const QColor disabledText(0x9a, 0xa5, 0xb1);

    QPalette palette;
    // setColor without a group fills the active, inactive and disabled groups alike. The calls
    // that name a group must therefore come after the general ones, or they would be overwritten.
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xe8, 0xec, 0xf2));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0xe9, 0xec, 0xf0));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor(0xdd, 0xe2, 0xe8));
    palette.setColor(QPalette::Mid, QColor(0xb8, 0xc0, 0xcc));
    palette.setColor(QPalette::Dark, QColor(0x8a, 0x94, 0xa3));
    palette.setColor(QPalette::Shadow, QColor(0x5a, 0x63, 0x70));
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // A selection in a window without focus turns pale, so its text goes dark to stay readable.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xc8, 0xdc, 0xf4));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xfb, 0xe6));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0x7b, 0x87, 0x94));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    // Disabled input fields take the window colour and so blend into their surroundings.
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    return palette;
}

QString iconName(MessageKind kind)
{
    // With no default case, a compiler that checks enum switches can point out a new kind without
    // an icon. A value outside the enum gives an empty name.
    switch (kind) {
    case MessageKind::Error: return QStringLiteral("dialog-error");
    case MessageKind::Warning: return QStringLiteral("dialog-warning");
    case MessageKind::Information: return QStringLiteral("dialog-information");
    case MessageKind::Confirmation: return QStringLiteral("dialog-question");
    }
    return {};
}

} // namespace

void ApplyLook(QApplication &application)
{
    // The application takes ownership of the style. If Fusion can't be created, the current style
    // stays and the palette is still applied.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        application.setStyle(style);
    application.setPalette(lookPalette());
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral(":/icons"));
    // The fallback theme is searched for icons that the current theme lacks. When the desktop
    // names no theme at all, it also becomes the current one below.
    QIcon::setFallbackThemeName(kFallbackTheme);
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(kFallbackTheme);
}

QIcon MessageIcon(MessageKind kind)
{
    // For an error the name is "dialog-error", and the last resort is
    // ":/icons/whistlebook/scalable/dialog-error.svg".
    const QString name = iconName(kind);
    QIcon icon = QIcon::fromTheme(name);
    // A desktop theme without the icon: the program's own.
    if (icon.isNull())
        icon = QIcon(QStringLiteral(":/icons/%1/scalable/%2.svg").arg(kFallbackTheme, name));
    return icon;
}

} // namespace zul
