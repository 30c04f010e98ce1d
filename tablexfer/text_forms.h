#pragma once

#include "platform/dbengine/definitions.h"

#include <QLocale>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <vector>

namespace tablexfer {

// The default text forms of field values, both ways: text as stored, numbers
// in decimal with the regional decimal separator, booleans as "True" or
// "False", dates and date-times in the regional short date format with the
// regional long time when the time is not midnight, times in the regional
// long time format, no value as "". The regional formats are those in force
// when the object is made. The last date or time text of each field is
// remembered both ways, since neighbouring records often share one.
class TextForms
{
public:
    TextForms();

    // The value a text stands for in a field (number `field` of the table);
    // raises std::invalid_argument when the field cannot take it.
    QVariant valueOf(const dbengine::FieldDef &def, int field, QStringView text);
    QString textOf(const dbengine::FieldDef &def, int field, const QVariant &value);

private:
    struct Remembered
    {
        QString text;
        QVariant value;
    };
    QVariant momentOf(const dbengine::FieldDef &def, QStringView text) const;
    QString momentText(const dbengine::FieldDef &def, const QVariant &value) const;
    int integerOf(const dbengine::FieldDef &def, QStringView text) const;
    double numberOf(const dbengine::FieldDef &def, QStringView text) const;
    static Remembered &slot(std::vector<Remembered> &memory, int field);

    QLocale m_numbers;
    bool m_asciiDigits;     // the locale writes 0-9, so plain digits need no locale
    bool m_decimalPoint;    // ... with "." as its decimal separator and "-" for minus
    int m_currentYear;      // for dates written without their century
    std::vector<Remembered> m_parsed;
    std::vector<Remembered> m_formatted;
};

} // namespace tablexfer
