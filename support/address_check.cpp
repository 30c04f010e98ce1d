/*
 * Judges an e-mail address by its form alone, without looking anything up: first the characters,
 * then the length and dots of each side of the @, then the labels of the domain.
 */
#include "support/address_check.h"

#include <QStringList>

namespace zul::support {

namespace {

bool isAllowedCharacter(QChar c)
{
    // Plain ranges keep to ASCII; QChar::isLetter would also accept accented and other letters.
    const char16_t u = c.unicode();
    if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
        return true;
    return QStringView(u"$%'+-./@_").contains(c);
}

bool hasBadDots(const QString &part)
{
    return part.startsWith(u'.') || part.endsWith(u'.') || part.contains(QStringLiteral(".."));
}

} // namespace

bool IsValidEmailAddress(const QString &text)
{
    if (text.isEmpty() || !text.contains(u'@'))
        return false;
    for (const QChar c : text) {
        if (!isAllowedCharacter(c))
            return false;
    }
    const qsizetype at = text.indexOf(u'@');
    const QString user = text.left(at);
    const QString domain = text.mid(at + 1);
    if (user.isEmpty() || domain.isEmpty())
        return false;
    if (domain.size() > 256 || user.size() > 64)
        return false;
    if (hasBadDots(user))
        return false;
    if (hasBadDots(domain) || domain.contains(u'@'))
        return false;
    // Every label that a dot follows; the last label is not one of them.
    const QStringList labels = domain.split(u'.');
    for (qsizetype i = 0; i + 1 < labels.size(); ++i) {
        if (labels.at(i).startsWith(u'-') || labels.at(i).endsWith(u'-'))
            return false;
    }
    return domain.contains(u'.');
}

} // namespace zul::support
