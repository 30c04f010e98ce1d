// Writes the user guide, zul_manual.pdf, from the help file and the
// pictures it shows, so that the printable guide and the help never tell
// different stories.

#include "foundation/version.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>

namespace {

QString CoverPage()
{
    return QStringLiteral(
               "<p>&nbsp;</p><p>&nbsp;</p><p>&nbsp;</p><p>&nbsp;</p>"
               "<h1 align=\"center\" style=\"font-size: 32pt\">Whistlebook</h1>"
               "<p align=\"center\" style=\"font-size: 18pt\">User Guide</p>"
               "<p align=\"center\" style=\"page-break-after: always\">Version %1</p>")
        .arg(QStringLiteral(ZUL_VERSION));
}

// Hands the document every picture the help file shows, read from the
// program folder as a browser would read it next to the help file, and
// shrinks the wide ones to the width of the text. False, naming it, when a
// picture is missing: a guide with holes is not written.
bool AddPictures(QTextDocument &document, const QDir &programFolder, qreal textWidth, QTextStream &err)
{
    struct Picture
    {
        int position;
        QTextImageFormat format;
    };
    QList<Picture> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (format.isValid())
                pictures.append({fragment.position(), format});
        }
    }

    bool complete = true;
    for (Picture &picture : pictures) {
        const QImage image(programFolder.filePath(picture.format.name()));
        if (image.isNull()) {
            err << "cannot read the picture " << picture.format.name() << '\n';
            complete = false;
            continue;
        }
        document.addResource(QTextDocument::ImageResource, QUrl(picture.format.name()), image);
        const qreal width = std::min<qreal>(image.width(), textWidth);
        picture.format.setWidth(width);
        picture.format.setHeight(width * image.height() / image.width());
        QTextCursor cursor(&document);
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture.format);
    }
    return complete;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 4) {
        err << "usage: zul_make_manual <help file> <program folder> <user guide pdf>\n";
        return 2;
    }

    QFile help(QString::fromLocal8Bit(argv[1]));
    if (!help.open(QIODevice::ReadOnly)) {
        err << "cannot read " << help.fileName() << ": " << help.errorString() << '\n';
        return 1;
    }
    QString html = QString::fromUtf8(help.readAll());
    const qsizetype bodyStart = html.indexOf(QStringLiteral("<body>"));
    if (bodyStart < 0) {
        err << help.fileName() << " has no <body>\n";
        return 1;
    }
    html.insert(bodyStart + 6, CoverPage());

    QTextDocument document;
    document.setHtml(html);

    QSaveFile output(QString::fromLocal8Bit(argv[3]));
    if (!output.open(QIODevice::WriteOnly)) {
        err << "cannot write " << output.fileName() << ": " << output.errorString() << '\n';
        return 1;
    }
    {
        QPdfWriter writer(&output);
        writer.setTitle(QStringLiteral("Whistlebook User Guide"));
        writer.setCreator(QStringLiteral("Whistlebook"));
        const QPageLayout layout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                 QMarginsF(0.75, 0.75, 0.75, 0.75), QPageLayout::Inch);
        writer.setPageLayout(layout);
        // The document is laid out in points on the page; pictures as wide as the text.
        if (!AddPictures(document, QDir(QString::fromLocal8Bit(argv[2])), layout.paintRect(QPageLayout::Point).width(),
                         err))
            return 1;
        document.print(&writer);
    }
    if (!output.commit()) {
        err << "cannot write " << output.fileName() << ": " << output.errorString() << '\n';
        return 1;
    }
    return 0;
}
