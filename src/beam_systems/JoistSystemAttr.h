// The type of a beam system. It carries no settings of its own, since each system keeps its layout, but it lets beam
// systems be placed by type, scheduled, filtered and transferred between projects like any typed element. A project
// has one default beam-system type, which creation requires.
#pragma once

#include "database/ElementType.h"
#include "database/helpers/PartitionHelper.h"
#include "shared/Trabeon.h"

namespace trabeon {

class JoistSystemAttr : public ElementType {
public:
    static const PersistentClass<JoistSystemAttr, ElementType> kClass;

    JoistSystemAttr() = default;
    explicit JoistSystemAttr(ADocument& doc) : ElementType(doc) {}

    /// Adds the project's first beam-system type and makes it the default of its group.
    static JoistSystemAttr& addDefaultType(ADocument& doc);
    /// The default beam-system type of the document; -1 when it has none.
    static ElementId getDefaultTypeId(const ADocument& doc);

    ElementId getCategoryId() const override;
    RejectedViewRules getRejectedViewRules() const override;
    AString getFamilyName() const override;
    /// Beam-system types share the partition of their family name among those of their own kind.
    void getFamilyNameAndPartitionType(AString* name, PartitionType* type,
                                       TransferProjectStandardsOptions* options) const override;
    /// Placing a beam system of this type: the type becomes the one that new beam systems take.
    CoreId getCreateInstanceCommand(const Element* instance, Owner<SIMPrep>& prep) const override;

protected:
    bool isSimilarTypeImpl(const Element& other) const override;
};

/// A beam-system type never goes into a system partition.
class JoistSystemAttrPartitionHelper final : public ElementTypePartitionHelper {
public:
    using ElementTypePartitionHelper::ElementTypePartitionHelper;

    bool goesToSystemPartition(PartitionType* type, TransferProjectStandardsOptions* options) const override;
};

/// Whether the element is a beam-system type.
bool joistSystemAttrTest(const Element& element);

}  // namespace trabeon
