#pragma once

#include <QString>

namespace zul::support {

// True when the text is an acceptable internet e-mail address: only letters,
// digits and $ % ' + - . / @ _; a user part of at most 64 and a domain part
// of at most 256 characters, neither beginning or ending with a dot nor
// holding two dots in a row; no label before a dot beginning or ending with
// "-"; at least one dot in the domain.
bool IsValidEmailAddress(const QString &text);

} // namespace zul::support
