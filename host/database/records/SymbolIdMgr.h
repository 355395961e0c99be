// What a document remembers for the placing of new elements: the parameters that each kind of them starts with.
#pragma once

#include <compare>
#include <functional>

#include "database/AppInfo.h"
#include "database/parameters/ParamSet.h"
#include "graphics/CoreId.h"

namespace brelm {

/// A kind of new element.
struct ParamSetKey {
    enum class Kind { systemElement = 0, familyInstance = 5, connection = 6 };
    static constexpr int kNoVariant = -1;
    /// Of structural framing.
    static constexpr int kBeam = 8;

    Kind kind = Kind::familyInstance;
    ElementId categoryId;
    int variant = kNoVariant;

    auto operator<=>(const ParamSetKey&) const = default;
};

/// A group of element types of which a document has one default, such as the types of beam systems. A group is declared
/// at load by a static `SymbolIdMgrTableInit` beside the class of its types.
struct ElementTypeGroup {
    int number = 0;
    const char* internalName = "";
    /// The resource of the name that the user sees.
    const char* displayNameResource = "";
    /// Whether an id will do as the group's default.
    std::function<bool(const ADocument&, ElementId)> acceptsDefault;
};

/// Declares a group of types for as long as it lives.
class SymbolIdMgrTableInit {
public:
    explicit SymbolIdMgrTableInit(ElementTypeGroup group);
    /// Null for a group that nobody declared.
    static const ElementTypeGroup* find(int number);
};

class SymbolIdMgr : public AppInfo {
public:
    static const PersistentClass<SymbolIdMgr, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::defaultTypes;

    AppInfoType getInfoType() const override { return kInfoType; }

    // Null when it keeps none.
    const ParamSet* getParamSet(const ParamSetKey& key) const;
    ParamSet* getParamSetForWrite(const ParamSetKey& key);
    void setParamSet(const ParamSetKey& key, ParamSet params);

    /// -1 when the group has none, or the stored one no longer does.
    static ElementId getDefaultElementTypeId(const ADocument& doc, int group);
    /// Throws ArgumentException for an id that the group does not accept, and InvalidOperationException in a document
    /// that keeps no default types.
    static void setDefaultElementTypeId(ADocument& doc, int group, ElementId typeId);

    /// The type that new elements of the category take when nobody chose one; -1 when there is none, or it is gone.
    static ElementId getDefaultFamilySymbolId(const ADocument& doc, ElementId categoryId);
    /// Throws ArgumentException for an id that names no type of that category; InvalidOperationException as above.
    static void setDefaultFamilySymbolId(ADocument& doc, ElementId categoryId, ElementId typeId);

private:
    Map<ParamSetKey, ParamSet> m_paramSets;
    Map<int, ElementId> m_defaultTypes;
    /// By category.
    Map<ElementId, ElementId> m_defaultSymbols;
};

/// What a placing command is to start from, made ready before the command starts.
class SIMPrep {
public:
    virtual ~SIMPrep() = default;
    virtual void prepare(ADocument& doc) const = 0;
};

/// Has the next placing of a group of types take this type: it becomes the group's default.
class SIMPrepGen : public SIMPrep {
public:
    SIMPrepGen(int group, ElementId typeId) : m_group(group), m_typeId(typeId) {}

    void prepare(ADocument& doc) const override { SymbolIdMgr::setDefaultElementTypeId(doc, m_group, m_typeId); }

private:
    int m_group;
    ElementId m_typeId;
};

/// Readies the placing of another element like this one, or of an instance of this type, and answers the command that
/// places it; `CoreId::None` for an element whose type names no such command. Throws ArgumentException for an unknown
/// id.
CoreId prepareCreateSimilar(ADocument& doc, ElementId id);

}  // namespace brelm
