// The patterns of a connection are those of the materials of its parts, which the fabrication model keeps.

#include "connections/StructuralConnectionHandler.h"
#include "database/helpers/PatternHelper.h"
#include "database/regeneration/Atom.h"
#include "database/regeneration/AtomKind.h"
#include "steel/SteelElementCell.h"

namespace trabeon {

namespace {

class StructuralConnectionHandlerPatternHelper : public PatternHelper {
public:
    static const PersistentClass<StructuralConnectionHandlerPatternHelper, PatternHelper> kClass;

    // Makes the patterns depend on the materials, so that a change to one of them brings the
    // patterns up to date. Without an element or a steel cell only the parents of the base class
    // are added.
    void addParentAtoms(Arr<Atom>& atoms) const override {
        const Element* connection = getElement();
        if (const SteelElementCell* cell =
                connection ? SteelElementCell::getSteelElementProperties(*connection) : nullptr) {
            // Collected as a set, so a material shared by several parts is listed once: two plates
            // of the same steel give three atoms, not six.
            IdSet materials;
            cell->getStructuralMaterials(materials);
            for (const ElementId material : materials) {
                if (material.isValid()) {
                    atoms.push_back(Atom::element(material));
                    atoms.emplace_back(AtomKind::materialAppearance, material);
                    atoms.emplace_back(AtomKind::materialPattern, material);
                }
            }
        }
        PatternHelper::addParentAtoms(atoms);
    }
};

const PersistentClass<StructuralConnectionHandlerPatternHelper, PatternHelper>
    StructuralConnectionHandlerPatternHelper::kClass{"StructuralConnectionHandlerPatternHelper"};

}  // namespace

// The element is touched only when the helper was really missing, so a repeated call causes no
// further regeneration.
void StructuralConnectionHandler::upgradeStructuralConnectionHandlerToHavePatternHelper() {
    if (!getPatternHelper()) {
        getOrCreatePatternHelper();
        markAtomTouched(AtomKind::element);
    }
}

void StructuralConnectionHandler::getOrCreatePatternHelper() {
    if (!getPatternHelper()) {
        // Ownership of the helper passes to the connection; the check before it keeps a second one
        // from being added.
        addCell(std::make_unique<StructuralConnectionHandlerPatternHelper>());
    }
}

}  // namespace trabeon
