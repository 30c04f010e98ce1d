#pragma once

#include "foundation/settings_key.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace zul {

// A store of named sections, each holding named values, kept as sub-keys of
// one settings key. The sport options window keeps its placement here.
class SectionStore
{
public:
    explicit SectionStore(const QString &registryKey);

    std::optional<QVariant> read(const QString &section, const QString &name) const;
    bool write(const QString &section, const QString &name, const QVariant &value);
    bool sectionExists(const QString &section) const;
    void eraseSection(const QString &section);

private:
    QString m_registryKey;
};

} // namespace zul
