/*
 * Prints location records in two forms: a detail of one or more locations, each starting on its
 * own page, and a compact listing that runs from entry to entry. The request methods settle the
 * options first, then build a job whose callbacks draw on a canvas, and hand it to the framework
 * to run. The drawing methods are given no record: they read whatever record the shared locations
 * cursor stands on, so the cursor must be in place before they are called. The canvas also carries
 * its current line and font from one call to the next, so the order of prints and line ends makes
 * the layout.
 */
#include "reports/location_report_printer.h"

#include "database/table_names.h"
#include "foundation/config.h"
#include "foundation/messages.h"
#include "platform/dbengine/cursor.h"
#include "reports/print_memo.h"
#include "reports/report_fields.h"

#include <QStringList>

#include <algorithm>

namespace zul {

namespace {

// Both texts are handed to WalkScope by the detail and listing jobs; the detail request also shows
// the first one itself, before any job exists.
const QString NoLocationsSelected = QStringLiteral("No locations selected.");
const QString NoLocationsAvailable = QStringLiteral("No locations available.");

constexpr double ListingIndent = 1.0;

// The widths come from the canvas as it is set up at the time of the call, so choose the font
// first. An empty list gives 0.
double widestOf(const ReportCanvas &canvas, const QStringList &texts)
{
    double widest = 0.0;
    for (const QString &text : texts)
        widest = std::max(widest, canvas.textWidth(text));
    return widest;
}

// Falls back to Miles when the configuration names no unit, so a printed distance has a unit after
// it.
QString distanceUnit()
{
    const QString unit = Config().DistanceUnit;
    return unit.isEmpty() ? QStringLiteral("Miles") : unit;
}

// Keeps the order of the texts. Only zero-length texts are dropped; one made of blanks stays,
// unlike in printValueLine, which trims before it tests.
QStringList nonEmpty(const QStringList &texts)
{
    QStringList kept;
    for (const QString &text : texts) {
        if (!text.isEmpty())
            kept << text;
    }
    return kept;
}

} // namespace

// The area is taken from the parameter, not from m_sources, so it doesn't depend on the order in
// which the members are initialised.
LocationReportPrinter::LocationReportPrinter(LocationReportSources sources)
    : m_sources(sources)
    , m_area(sources.framework.area())
{
}

// Builds a record view of the cursor on each call, so the answer follows the cursor's position at
// that moment.
QString LocationReportPrinter::locationRaw(const QString &field) const
{
    return FieldRaw(CursorRecord(m_sources.locations), field, {QString(), false});
}

// Leaves bold off afterwards, whatever it was before, so the value printed next to a caption comes
// out plain. It doesn't end the line.
void LocationReportPrinter::printBold(ReportCanvas &canvas, const QString &text, double x)
{
    canvas.setBold(true);
    canvas.printLeft(text, x);
    canvas.setBold(false);
}

// A blank value prints nothing and leaves the line open, so the next value moves up. With an empty
// first address line, for example, the second one lands beside the "Address:" caption.
void LocationReportPrinter::printValueLine(ReportCanvas &canvas, const QString &value, double x)
{
    if (value.trimmed().isEmpty())
        return;
    canvas.printLeft(value, x);
    canvas.newLine();
}

// ---- detail ----

void LocationReportPrinter::DetailRequest(ReportScope scope, QWidget *parent)
{
    // The grid is dereferenced at once, so a request for a scope needs one to be set. The checks
    // below run before the details picker, so the user isn't asked for options when there are no
    // rows or the view reset is turned down.
    grid::GridView &grid = *m_sources.grid;
    if (scope == ReportScope::rsSelected && ScopeRowCount(grid, scope) <= 0) {
        Messages::information(NoLocationsSelected);
        return;
    }
    if (scope == ReportScope::rsVisible && ScopeRowCount(grid, scope) <= 0) {
        Messages::information(QStringLiteral("No locations available for printing."));
        return;
    }
    if (scope == ReportScope::rsAll
        && !ResetViewForAllRecords(grid, QStringLiteral("Printing all locations will reset the current view, removing "
                                                        "any filters and/or groupings you have set.%1Are you sure you "
                                                        "want to do this?")))
        return;
    const std::optional<LocationDetailOptions> details = m_sources.framework.askLocationDetails(parent);
    if (!details)
        return;
    // The scope and the details are captured by value, so the body doesn't lean on this call's
    // locals. It does reach the sources through this, so the printer must exist until the job has
    // run.
    ReportSystem job = m_sources.framework.newJob({}, [this, scope, details](ReportCanvas &canvas) {
        WalkScope(*m_sources.grid, scope, {NoLocationsSelected, NoLocationsAvailable}, [&](int index, int count) {
            PrintLocationDetail(canvas, *details);
            // Breaks go between locations only: with three rows, after index 0 and 1 but not after
            // 2, which would add an empty last page.
            if (index != count - 1)
                canvas.newPage();
        });
    });
    m_sources.framework.run(job, parent);
}

// Walks no scope and touches no grid; it prints the record the cursor is already on. False means
// that no details were chosen or that the run itself reported false.
bool LocationReportPrinter::CurrentLocationDetail(QWidget *parent)
{
    const std::optional<LocationDetailOptions> details = m_sources.framework.askLocationDetails(parent);
    if (!details)
        return false;
    ReportSystem job = m_sources.framework.newJob(
        {}, [this, details](ReportCanvas &canvas) { PrintLocationDetail(canvas, *details); });
    return m_sources.framework.run(job, parent);
}

void LocationReportPrinter::PrintLocationDetail(ReportCanvas &canvas, const LocationDetailOptions &details)
{
    const double L = m_area.left;
    ReportFramework::SetHeadingFont(canvas);
    printBold(canvas, QStringLiteral("Location: %1").arg(locationRaw(fields::Location)), L);
    ReportFramework::SetBodyFont(canvas);
    canvas.newLine();
    // One value column for all sections, wide enough for the longest caption even if its section
    // is switched off. With a left edge of 0.5 and a widest caption of 1.0, values start at 0.5 +
    // 1.0 + 0.125 = 1.625.
    const double indent = L
                          + widestOf(canvas, {QStringLiteral("Field Number:"), QStringLiteral("Address:"),
                                              QStringLiteral("Distance:"), QStringLiteral("Map URL:"),
                                              QStringLiteral("Contacts:"), QStringLiteral("Directions:"),
                                              QStringLiteral("Notes:")})
                          + 0.125;

    const QString fieldNumber = locationRaw(QStringLiteral("FieldNumber"));
    if (!fieldNumber.isEmpty()) {
        canvas.newLine();
        printBold(canvas, QStringLiteral("Field Number:"), L);
        canvas.printLeft(fieldNumber, indent);
        // The field number's line is ended before a caption of the notes
        // could land on it.
        if (!details.address && !details.contacts)
            canvas.newLine();
    }
    if (details.address) {
        canvas.newLine();
        printBold(canvas, QStringLiteral("Address:"), L);
        printValueLine(canvas, locationRaw(QStringLiteral("Address1")), indent);
        printValueLine(canvas, locationRaw(QStringLiteral("Address2")), indent);
        // The three values are filled in by a single arg call, so a percent sign followed by a
        // digit in a city name isn't taken for a placeholder.
        printValueLine(canvas,
                       QStringLiteral("%1, %2 %3")
                           .arg(locationRaw(QStringLiteral("City")), locationRaw(QStringLiteral("State")),
                                locationRaw(QStringLiteral("PostalCode"))),
                       indent);
        printValueLine(canvas, locationRaw(QStringLiteral("Country")), indent);
        const QString distance = locationRaw(QStringLiteral("Distance"));
        // The distance is compared as text; "0" counts as not entered, and caption and value are
        // both left out.
        if (!distance.isEmpty() && distance != QLatin1String("0")) {
            printBold(canvas, QStringLiteral("Distance:"), L);
            printValueLine(canvas, QStringLiteral("%1 %2").arg(distance, distanceUnit()), indent);
        }
        const QString url = locationRaw(QStringLiteral("MapURL"));
        if (!url.isEmpty()) {
            canvas.newLine();
            // A long address wraps within the page instead of running off it.
            PrintMemoField(canvas, m_area, url, QStringLiteral("Map URL:"), indent, true, true);
        }
    }
    if (details.contacts)
        PrintDetailContacts(canvas, indent);
    if (details.directions)
        PrintMemoField(canvas, m_area, locationRaw(QStringLiteral("Directions")), QStringLiteral("Directions:"), indent,
                       true, true);
    if (details.notes)
        PrintMemoField(canvas, m_area, locationRaw(QStringLiteral("Notes")), QStringLiteral("Notes:"), indent, true,
                       true);
}

// Contacts beside their phones when the phones fit in a second column
// within the print area; one text a line otherwise.
void LocationReportPrinter::PrintDetailContacts(ReportCanvas &canvas, double indent)
{
    canvas.newLine();
    printBold(canvas, QStringLiteral("Contacts:"), m_area.left);
    const QString primary = QStringLiteral("Primary Contact: ") + locationRaw(QStringLiteral("Contact1"));
    const QString alternate = QStringLiteral("Alternate Contact: ") + locationRaw(QStringLiteral("Contact2"));
    const QString mainPhone = QStringLiteral("Primary Phone: ") + locationRaw(QStringLiteral("PhoneMain"));
    const QString altPhone = QStringLiteral("Alternate Phone: ") + locationRaw(QStringLiteral("PhoneAlt"));
    const QString fax = QStringLiteral("Facsmilie: ") + locationRaw(QStringLiteral("PhoneFax"));
    // The phone column starts at least 2.5 past the indent, plus a gap of 0.25. With an indent of
    // 1.6 and a widest contact of 3.0 it starts at 4.85; a right edge of 8.0 and a widest phone of
    // 2.0 leave 8.0 - 2.0 = 6.0, so the two columns fit.
    const double phoneX = indent + std::max(2.5, widestOf(canvas, {primary, alternate})) + 0.25;
    if (m_area.right - widestOf(canvas, {mainPhone, altPhone, fax}) >= phoneX) {
        // The fax has no contact to pair with; its empty partner keeps it in the phone column on a
        // line of its own.
        const QList<std::pair<QString, QString>> rows{{primary, mainPhone}, {alternate, altPhone}, {QString(), fax}};
        for (const auto &[contact, phone] : rows) {
            if (!contact.isEmpty())
                canvas.printLeft(contact, indent);
            canvas.printLeft(phone, phoneX);
            canvas.newLine();
        }
        return;
    }
    for (const QString &text : {primary, alternate, mainPhone, altPhone, fax}) {
        canvas.printLeft(text, indent);
        canvas.newLine();
    }
}

// ---- listings ----

void LocationReportPrinter::PrintListingHeader(ReportCanvas &canvas)
{
    m_sources.framework.RvSystemPrintHeader(canvas);
    ReportFramework::SetHeadingFont(canvas);
    printBold(canvas, QStringLiteral("Location Listing"), m_area.left);
    // Drawn before the line is ended, while lineBottom() still refers to the heading's line. Of
    // the two line ends below, the first closes that line and the second leaves a gap before the
    // entries.
    DrawThickRule(canvas, m_area.left, canvas.lineBottom(), m_area.right, canvas.lineBottom());
    ReportFramework::SetBodyFont(canvas);
    canvas.newLine();
    canvas.newLine();
}

void LocationReportPrinter::ListingRequest(ReportScope scope, LocationListing kind, QWidget *parent)
{
    // A local copy of the last choices, so the changes below stay within this listing. For a kind
    // other than Detailed the address is forced on and the memos off, while the contacts setting
    // remains as last chosen.
    LocationDetailOptions details = m_sources.framework.lastLocationDetails();
    if (kind == LocationListing::Detailed) {
        const std::optional<LocationDetailOptions> chosen = m_sources.framework.askLocationDetails(parent);
        if (!chosen)
            return;
        details = *chosen;
    } else {
        details.address = true;
        details.directions = false;
        details.notes = false;
    }
    ReportSystem job = m_sources.framework.newJob(
        [this](ReportCanvas &canvas) { PrintListingHeader(canvas); },
        [this, scope, kind, details](ReportCanvas &canvas) {
            WalkScope(*m_sources.grid, scope, {NoLocationsSelected, NoLocationsAvailable},
                      [&](int, int) { PrintListingEntry(canvas, kind, details); });
        });
    m_sources.framework.run(job, parent);
}

void LocationReportPrinter::PrintListingEntry(ReportCanvas &canvas, LocationListing kind,
                                              const LocationDetailOptions &details)
{
    const double L = m_area.left;
    const double indented = L + ListingIndent;
    EnsureLines(canvas, 2);
    const QString name = locationRaw(fields::Location);
    canvas.printLeft(name, L);
    // x runs along the line so that each part starts where the previous one ended. With L at 0.5,
    // a name 1.5 wide and a field number text 0.4 wide, the address starts at 2.4.
    double x = L + canvas.textWidth(name);
    const QString fieldNumber = locationRaw(QStringLiteral("FieldNumber"));
    if (!fieldNumber.isEmpty()) {
        const QString text = QStringLiteral(" (%1)").arg(fieldNumber);
        canvas.printLeft(text, x);
        x += canvas.textWidth(text);
    }
    EnsureLines(canvas, 2);
    if (details.address) {
        const QString parts = nonEmpty({locationRaw(QStringLiteral("Address1")), locationRaw(QStringLiteral("Address2")),
                                        locationRaw(QStringLiteral("City")), locationRaw(QStringLiteral("State"))})
                                  .join(QStringLiteral(", "));
        const QString postalCode = locationRaw(QStringLiteral("PostalCode"));
        const QString country = locationRaw(QStringLiteral("Country"));
        // The postal code decides the punctuation: parts "A, B", code "123" and country "C" give
        // "A, B 123, C", and without the code "A, B C".
        const QString address = postalCode.isEmpty() ? QStringLiteral("%1 %2").arg(parts, country)
                                                     : QStringLiteral("%1 %2, %3").arg(parts, postalCode, country);
        canvas.printLeft(QStringLiteral(" - ") + address, x);
        EnsureLines(canvas, 2);
    }
    canvas.newLine();
    if (details.contacts) {
        // Empty names are dropped before counting, so a lone second contact gets the singular
        // caption just as a lone first one does, and no contact prints no line.
        const QStringList contacts =
            nonEmpty({locationRaw(QStringLiteral("Contact1")), locationRaw(QStringLiteral("Contact2"))});
        if (contacts.size() == 2) {
            canvas.printLeft(QStringLiteral("Contacts: %1").arg(contacts.join(QStringLiteral(", "))), indented);
            canvas.newLine();
        } else if (contacts.size() == 1) {
            canvas.printLeft(QStringLiteral("Contact: %1").arg(contacts.first()), indented);
            canvas.newLine();
        }
        // Each caption is joined to its number before the list is built, so a missing number takes
        // its caption and separator with it: only an alternate number "2" gives "Alternate: 2".
        QStringList phones;
        const QList<std::pair<QString, QString>> numbers{{QStringLiteral("Primary: "), QStringLiteral("PhoneMain")},
                                                         {QStringLiteral("Alternate: "), QStringLiteral("PhoneAlt")},
                                                         {QStringLiteral("Facsmilie: "), QStringLiteral("PhoneFax")}};
        for (const auto &[caption, field] : numbers) {
            const QString number = locationRaw(field);
            if (!number.isEmpty())
                phones << caption + number;
        }
        if (!phones.isEmpty()) {
            canvas.printLeft(phones.join(QStringLiteral(" - ")), indented);
            canvas.newLine();
            EnsureLines(canvas, 2);
        }
    }
    // The other kinds end here, without the memos or the closing rule.
    if (kind != LocationListing::Detailed)
        return;
    if (details.directions)
        PrintMemoField(canvas, m_area, locationRaw(QStringLiteral("Directions")), QString(), indented, false, true);
    if (details.notes)
        PrintMemoField(canvas, m_area, locationRaw(QStringLiteral("Notes")), QString(), indented, false, true);
    // Closes a detailed entry, and is drawn before the line ends so that it lies under the current
    // line. The body font is then set again for the next entry, which sets no font itself.
    DrawThickRule(canvas, L, canvas.lineBottom(), m_area.right, canvas.lineBottom());
    ReportFramework::SetBodyFont(canvas);
    canvas.newLine();
}

} // namespace zul
