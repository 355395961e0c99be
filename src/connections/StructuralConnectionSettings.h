// The document's options of steel connections: whether a failed connection draws its warning mark. A project has one,
// made by an upgrade; a change of it reaches every connection through one atom.
#pragma once

#include "database/Element.h"
#include "database/records/UniqueKey.h"
#include "shared/Trabeon.h"

namespace trabeon {

class StructuralConnectionSettings : public Element {
public:
    static const PersistentClass<StructuralConnectionSettings, Element> kClass;
    static constexpr UniqueKey getKey() { return UniqueKey::structuralConnectionSettings; }

    /// Null when the project has none. Throws ArgumentException for a family document.
    static const StructuralConnectionSettings* getStructuralConnectionSettings(const ADocument& doc);
    static StructuralConnectionSettings* getStructuralConnectionSettings(ADocument& doc);
    /// Null when the document has them already. Throws ArgumentException for a family document.
    static StructuralConnectionSettings* createStructuralConnectionSettings(ADocument& doc);
    /// What changes with any of the options.
    static Atom getAtomToDependOn(const ADocument& doc);

    StructuralConnectionSettings() = default;
    explicit StructuralConnectionSettings(ADocument& doc);

    bool getIncludeWarningControls() const { return m_includeWarningControls; }
    void setIncludeWarningControls(bool include);

    void getAllAtoms(Arr<Atom>& atoms) const override;
    std::optional<UniqueKey> getUniqueElementKey() const override { return getKey(); }
    PartitionType getPartitionTypeForGoesToSystemPartition() const override { return 7; }
    /// The options go with a project's standards, also in the basic edition.
    void getTransferProjectStandardsBehavior(TransferProjectStandardsOptions* options) const override;

private:
    bool m_includeWarningControls = true;
};

}  // namespace trabeon
