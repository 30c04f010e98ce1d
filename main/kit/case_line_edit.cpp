/*
 * Forces the letter case through a validator that rewrites the text it is given, which the line
 * edit then takes over, so no key or paste handling is needed.
 */
#include "main/kit/case_line_edit.h"

#include <QValidator>

namespace zul {

namespace {

// Accepts every input, in the one letter case.
class CaseValidator : public QValidator
{
public:
    CaseValidator(LetterCase letterCase, QObject *parent)
        : QValidator(parent)
        , m_case(letterCase)
    {
    }

    State validate(QString &input, int &) const override
    {
        input = m_case == LetterCase::Upper ? input.toUpper() : input.toLower();
        return Acceptable;
    }

private:
    LetterCase m_case;
};

} // namespace

CaseLineEdit::CaseLineEdit(LetterCase letterCase, QWidget *parent)
    : QLineEdit(parent)
{
    // The line edit is the validator's parent and deletes it.
    setValidator(new CaseValidator(letterCase, this));
}

} // namespace zul
