/*
 * Turns a recorded report, whose items have fixed places on the page, into the running text of an
 * RTF file. pageRows gathers the items of a page into rows from top to bottom, and RtfBuilder
 * writes each row as a paragraph whose line spacing and tab stops reproduce the positions. Fonts
 * are collected while the pages are written, so the body is built first and the head with the font
 * table is put before it at the end. Positions are in inches and are converted to twips, with
 * horizontal ones counted from the left margin.
 */
#include "platform/report/file_writing.h"
#include "platform/report/overloaded.h"
#include "platform/report/report_outputs.h"

#include <QBuffer>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace zul {

namespace {

constexpr double PictureDpi = 150.0;
// Texts whose baselines are closer than this share a line.
constexpr double SameLine = 0.02;

// A twip is 1/1440 inch, so a width of 8.5 inches becomes 12240.
int twips(double inches)
{
    return int(std::lround(inches * 1440.0));
}

// Text as RTF: control characters escaped, everything beyond ASCII as
// \uN? with the signed 16-bit code unit.
QString rtfText(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}')
            out += QLatin1Char('\\') + c;
        else if (unit == u'\t')
            out += QLatin1Char(' ');
        else if (unit < 0x20)
            continue;
        else if (unit < 0x80)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(int(int16_t(unit)));
    }
    return out;
}

// A row of the page in reading order: one line of texts, one rule or one picture.
struct Row
{
    // The baseline of the first text, the height of a rule or the bottom edge of a picture.
    double y = 0.0;
    // These pointers lead into the items of the page, which must outlive the row and stay
    // unchanged.
    std::vector<const ReportText *> texts;
    const ReportLine *rule = nullptr;
    const ReportRegion *region = nullptr;
};

std::vector<Row> pageRows(const ReportPage &page)
{
    std::vector<Row> rows;
    for (const ReportItem &item : page.items) {
        std::visit(Overloaded{
                       [&](const ReportText &text) {
                           // Compares with the first text of a row, not the latest, so a row
                           // cannot drift: with baselines 1.000, 1.015 and 1.030 the third starts
                           // a new row. Rules and pictures have no texts and are never matched.
                           auto row = std::find_if(rows.begin(), rows.end(), [&](const Row &r) {
                               return !r.texts.empty() && std::abs(r.y - text.baseline) < SameLine;
                           });
                           if (row == rows.end())
                               rows.push_back(Row{text.baseline, {&text}, nullptr, nullptr});
                           else
                               row->texts.push_back(&text);
                       },
                       [&](const ReportLine &line) {
                           // Only horizontal rules have a form in running text.
                           if (std::abs(line.from.y() - line.to.y()) < SameLine)
                               rows.push_back(Row{line.from.y(), {}, &line, nullptr});
                       },
                       [&](const ReportRegion &region) {
                           rows.push_back(Row{region.rect.bottom(), {}, nullptr, &region});
                       },
                   },
                   item);
    }
    // Items are recorded in drawing order, which need not be reading order. Rows at the same
    // height keep the order in which they were recorded.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.y < b.y; });
    for (Row &row : rows) {
        // Going from left to right lets textParagraph set its tab stops in ascending order.
        std::stable_sort(row.texts.begin(), row.texts.end(),
                         [](const ReportText *a, const ReportText *b) { return a->left < b->left; });
    }
    return rows;
}

class RtfBuilder
{
public:
    explicit RtfBuilder(const ReportDocument &document)
        : m_document(document)
    {
    }

    QByteArray build(const PageProgress &progress)
    {
        // Must come before the head: fontIndex fills m_fonts while the pages are written.
        QString body;
        for (std::size_t i = 0; i < m_document.pages.size(); ++i) {
            // The break stands between pages, so no empty page follows the last one.
            if (i > 0)
                body += QStringLiteral("\\page\n");
            body += pageText(m_document.pages[i]);
            if (progress)
                progress(int(i) + 1);
        }
        const QSizeF size = m_document.pageSize;
        const QMarginsF margins = m_document.margins;
        QString head = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
        // The position in m_fonts is the number the texts refer to. A semicolon ends an entry of
        // the font table and so cannot be part of the name.
        for (int f = 0; f < m_fonts.size(); ++f)
            head += QStringLiteral("{\\f%1\\fswiss\\fcharset0 %2;}").arg(f).arg(rtfText(QString(m_fonts[f]).remove(QChar(';'))));
        head += QStringLiteral("}\n{\\colortbl;\\red0\\green0\\blue0;}\n{\\info{\\title ")
                + rtfText(m_document.title)
                + QStringLiteral("}}\n\\paperw%1\\paperh%2\\margl%3\\margr%4\\margt%5\\margb%6%7\n")
                    .arg(twips(size.width()))
                    .arg(twips(size.height()))
                    .arg(twips(margins.left()))
                    .arg(twips(margins.right()))
                    .arg(twips(margins.top()))
                    .arg(twips(margins.bottom()))
                    .arg(size.width() > size.height() ? QStringLiteral("\\landscape") : QString());
        // Nothing is lost in this conversion, since rtfText has already escaped whatever lies
        // beyond ASCII.
        return (head + body + QStringLiteral("}\n")).toLatin1();
    }

private:
    // Families are only appended, so a number already written into the body stays valid.
    int fontIndex(const QString &family)
    {
        qsizetype index = m_fonts.indexOf(family);
        if (index < 0) {
            m_fonts << family;
            index = m_fonts.size() - 1;
        }
        return int(index);
    }

    double left() const { return m_document.margins.left(); }
    double right() const { return m_document.pageSize.width() - m_document.margins.right(); }

    QString pageText(const ReportPage &page)
    {
        QString out;
        double previous = m_document.margins.top();
        // Rows at 1.0 and 1.25 inches are 360 twips apart. At least 20 twips, one point, are used
        // even for rows at the same height, because a spacing of 0 would mean automatic line
        // height in RTF.
        for (const Row &row : pageRows(page)) {
            // Exact spacing from the previous row keeps the vertical layout.
            const int spacing = std::max(twips(row.y - previous), 20);
            previous = row.y;
            if (row.rule)
                out += ruleParagraph(*row.rule, spacing);
            else if (row.region)
                out += pictureParagraph(*row.region);
            else
                out += textParagraph(row, spacing);
        }
        return out;
    }

    QString textParagraph(const Row &row, int spacing)
    {
        QString tabs;
        QString content;
        int lastStop = 0;
        for (const ReportText *text : row.texts) {
            // An exact line lower than its font would cut the glyphs.
            spacing = std::max(spacing, twips(text->ascent + text->descent));
            // With a left margin of 1 inch, an anchor at 3.5 inches gives a stop at 3600. A text
            // anchored at the margin gives 0 and needs no tab.
            const int stop = twips(text->anchor - left());
            if (stop > lastStop) {
                tabs += text->align == TextAlign::Center  ? QStringLiteral("\\tqc")
                        : text->align == TextAlign::Right ? QStringLiteral("\\tqr")
                                                          : QString();
                tabs += QStringLiteral("\\tx%1").arg(stop);
                content += QStringLiteral("\\tab");
                lastStop = stop;
            } else if (!content.isEmpty()) {
                // The text has no stop beyond the previous one, so it simply follows after a
                // space.
                content += QLatin1Char(' ');
            }
            // The braces end the font and bold settings with the text. RTF counts font sizes in
            // half points, so 10 points become \fs20. The text is inserted last, so a percent sign
            // with a digit in it is not taken for a placeholder.
            content += QStringLiteral("{\\f%1\\fs%2%3 %4}")
                           .arg(fontIndex(text->font.family))
                           .arg(std::lround(text->font.pointSize * 2))
                           .arg(text->font.bold ? QStringLiteral("\\b") : QString())
                           .arg(rtfText(text->text));
        }
        // Tab stops belong to the paragraph settings and must precede the text, which is why they
        // were gathered apart. Both go in with a single arg call, so that placeholders within the
        // text are left alone.
        return QStringLiteral("\\pard\\plain\\sl-%1\\slmult0%2 %3\\par\n").arg(spacing).arg(tabs, content);
    }

    QString ruleParagraph(const ReportLine &rule, int spacing)
    {
        // A rule may have been drawn from right to left.
        const double from = std::min(rule.from.x(), rule.to.x());
        const double to = std::max(rule.from.x(), rule.to.x());
        // Even a rule of width 0 stays visible with 1 twip; 75 is the largest border width RTF
        // allows.
        const int width = std::clamp(twips(rule.width), 1, 75);
        // The rule is the lower border of an almost empty paragraph, cut to length by its indents.
        // With margins at 1 and 7.5 inches, a rule from 1.5 to 7 gets 720 twips on both sides.
        // Ends that reach into a margin are held at 0.
        return QStringLiteral("\\pard\\plain\\sl-%1\\slmult0\\li%2\\ri%3\\brdrb\\brdrs\\brdrw%4\\brsp0{\\fs2 }\\par\n")
            .arg(spacing)
            .arg(std::max(0, twips(from - left())))
            .arg(std::max(0, twips(right() - to)))
            .arg(width);
    }

    // Takes no spacing, because an exact line height would cut the picture off; the line grows to
    // the picture's height instead.
    QString pictureParagraph(const ReportRegion &region)
    {
        const QImage image = renderReportRegion(region, PictureDpi);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // picw and pich give the size in pixels, the goal values the printed size in twips: a
        // region 2 inches wide has a goal of 2880. The PNG data is written as hex digits, which
        // keeps the file plain text.
        return QStringLiteral("\\pard\\plain\\li%1{\\pict\\pngblip\\picw%2\\pich%3\\picwgoal%4\\pichgoal%5\n%6}\\par\n")
            .arg(std::max(0, twips(region.rect.left() - left())))
            .arg(image.width())
            .arg(image.height())
            .arg(twips(region.rect.width()))
            .arg(twips(region.rect.height()))
            .arg(QString::fromLatin1(png.toHex()));
    }

    // Only a reference, so the document must outlive the builder.
    const ReportDocument &m_document;
    QStringList m_fonts;
};

} // namespace

bool writeReportRtf(const ReportDocument &document, const QString &path, QString *error,
                    const PageProgress &progress)
{
    return saveWholeFile(path, RtfBuilder(document).build(progress), error);
}

} // namespace zul
