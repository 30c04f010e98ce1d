// Writes the user guide, zul_manual.pdf, from the help file, so that the
// printable guide and the help never tell different stories.

#include "foundation/version.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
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

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: zul_make_manual <help file> <user guide pdf>\n";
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

    QSaveFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly)) {
        err << "cannot write " << output.fileName() << ": " << output.errorString() << '\n';
        return 1;
    }
    {
        QPdfWriter writer(&output);
        writer.setTitle(QStringLiteral("Whistlebook User Guide"));
        writer.setCreator(QStringLiteral("Whistlebook"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                         QMarginsF(0.75, 0.75, 0.75, 0.75), QPageLayout::Inch));
        document.print(&writer);
    }
    if (!output.commit()) {
        err << "cannot write " << output.fileName() << ": " << output.errorString() << '\n';
        return 1;
    }
    return 0;
}
