/*
 * Supplies a small, repeatable report whose callbacks also record how they were called. install()
 * hands four callbacks to a ReportSystem: the one before printing works out the left and right
 * edges, and header, footer and body draw with them, so it has to run first. The body breaks pages
 * itself through newPage().
 */
#pragma once

#include "platform/report/report_system.h"

#include <QStringList>

// A job laid out the way the system's reports lay out theirs: margins from
// the printer wastes, a listing header and the common footer on every page,
// listing lines broken by LinesLeft, texts at the left, centre and right,
// and a memo at the end.
struct SampleJob
{
    // Set this before printing to get a shorter or longer listing; the body reads it when it runs.
    int listingLines = 70;
    // The counters and headerPages grow from run to run, since nothing here resets them.
    int setupCalls = 0;
    int bodyCalls = 0;
    QStringList headerPages;
    double left = 0.0;
    double right = 0.0;

    // The callbacks capture this, so the job must stay alive and in place as long as the system
    // may call them.
    void install(zul::ReportSystem &system)
    {
        using zul::ReportCanvas;
        system.setTitle(QStringLiteral("Sample Listing"));
        system.setBeforePrint([this](ReportCanvas &canvas) {
            ++setupCalls;
            canvas.fitMarginsToWastes(0.5);
            left = canvas.marginLeft();
            right = canvas.pageWidth() - canvas.marginRight();
        });
        system.setHeader([this](ReportCanvas &canvas) {
            headerPages << QString::number(canvas.currentPage());
            canvas.home();
            canvas.setFont(QStringLiteral("Arial"), 16);
            canvas.setBold(true);
            canvas.printLeft(QStringLiteral("Sample Listing"), left);
            canvas.setBold(false);
            canvas.setPen(Qt::black, Qt::SolidLine, 0.02);
            canvas.moveTo(left, canvas.lineBottom());
            canvas.lineTo(right, canvas.lineBottom());
            canvas.setFont(QStringLiteral("Arial"), 10);
            canvas.newLine();
        });
        system.setFooter([this](ReportCanvas &canvas) {
            canvas.gotoXY(1.0, canvas.pageHeight() - canvas.marginBottom());
            canvas.setFont(QStringLiteral("Arial"), 8);
            canvas.printLeft(QStringLiteral("Monday, 14 December 2026 - 14:00"), left);
            canvas.printCenter(QStringLiteral("Printed by Whistlebook from Quillmoor"), canvas.pageWidth() / 2);
            // The first page carries no number; numbering shows from page 2.
            if (canvas.currentPage() > 1)
                canvas.printRight(QStringLiteral("Page %1").arg(canvas.currentPage()), right);
            canvas.setPen(Qt::black, Qt::SolidLine, 0.02);
            canvas.moveTo(left, canvas.lineTop());
            canvas.lineTo(right, canvas.lineTop());
            canvas.setFont(QStringLiteral("Arial"), 10);
        });
        system.setBody([this](ReportCanvas &canvas) {
            ++bodyCalls;
            for (int i = 1; i <= listingLines; ++i) {
                // Keeps two lines free below an entry: with 3 lines left it is printed, with 2
                // left a new page comes first.
                if (canvas.linesLeft() - 2 < 1)
                    canvas.newPage();
                canvas.printLeft(QStringLiteral("Entry%1").arg(i), left);
                canvas.printLeft(QStringLiteral("Oakfield"), left + 2.0);
                canvas.printRight(QStringLiteral("$%1.00").arg(i * 3), right);
                canvas.newLine();
            }
            canvas.newLine();
            canvas.setBold(true);
            canvas.printLeft(QStringLiteral("Notes:"), left);
            canvas.setBold(false);
            // The memo starts on the line of its caption, one inch further in. Its & and angle
            // brackets show whether an output format that uses markup escapes them.
            canvas.loadMemo(QStringLiteral("Closing remark about the season & its <games>."), left + 1.0, right);
            canvas.printMemo(canvas.memoLines());
        });
    }
};
