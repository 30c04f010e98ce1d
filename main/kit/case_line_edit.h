#pragma once

#include <QLineEdit>

namespace zul {

enum class LetterCase { Upper, Lower };

// A line edit whose typed and pasted letters are turned into capitals or
// small letters (an abbreviation, a web address). Text the program sets is
// shown as it is.
class CaseLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CaseLineEdit(LetterCase letterCase, QWidget *parent = nullptr);
};

} // namespace zul
