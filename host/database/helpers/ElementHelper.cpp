#include "database/helpers/ElementHelper.h"

#include <unordered_map>

#include "database/helpers/FamilyHelper.h"
#include "database/helpers/MoveHelper.h"
#include "database/helpers/NamingHelper.h"
#include "database/helpers/PartitionHelper.h"
#include "database/helpers/PasteHelper.h"
#include "database/helpers/RegenHelper.h"

namespace brelm {

namespace {

using FactoriesByClass = std::unordered_map<const ARuntimeClass*, HelperRegistry::Factory>;

Map<std::type_index, FactoriesByClass>& helperFactories() {
    static Map<std::type_index, FactoriesByClass> factories;
    return factories;
}

}  // namespace

void HelperRegistry::add(std::type_index kind, const ARuntimeClass& elementClass, Factory factory) {
    helperFactories()[kind][&elementClass] = factory;
}

Owner<ElementHelper> HelperRegistry::create(std::type_index kind, const Element& element) {
    const auto factories = helperFactories().find(kind);
    if (factories == helperFactories().end()) {
        return nullptr;
    }
    for (const ARuntimeClass* cls = &element.getRuntimeClass(); cls; cls = cls->base()) {
        if (const auto found = factories->second.find(cls); found != factories->second.end()) {
            return found->second(const_cast<Element&>(element));
        }
    }
    return nullptr;
}

Owner<MoveHelper> Element::getMoveHelper() const {
    return createHelperOrDefault<MoveHelper>(*this);
}

Owner<PasteHelper> Element::getPasteHelper() const {
    return createHelperOrDefault<PasteHelper>(*this);
}

Owner<RegenHelper> Element::getRegenHelper() const {
    return createHelperOrDefault<RegenHelper>(*this);
}

Owner<NamingHelper> Element::getNamingHelper() const {
    return createHelperOrDefault<NamingHelper>(*this);
}

Owner<FamilyHelper> Element::getFamilyHelper() const {
    return createHelperOrDefault<FamilyHelper>(*this);
}

const HelperFactory<PartitionHelper, ElementType, ElementTypePartitionHelper> kTypePartitionHelper;

Owner<PartitionHelper> Element::getPartitionHelper() const {
    return createHelperOrDefault<PartitionHelper>(*this);
}

}  // namespace brelm
