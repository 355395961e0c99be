/*
 * Reads and changes settings that belong to a document, and the debug switches, which need no
 * project. Changes to a document run inside `edit`, and the functions that add an element check
 * its name before that. The debug switches go straight to `DebugModes`, without a transaction.
 */
#include "app/Settings.h"

#include "database/categories/CategoryTable.h"
#include "database/categories/MaterialElem.h"
#include "foundation/Exceptions.h"

namespace trabeon {

namespace {

// As a template it serves both callers: a const document gives settings to read, a mutable one
// settings to change.
template <class Document>
auto& requireStructuralSettings(Document& doc) {
    auto* settings = StructuralSettings::getStructuralSettings(doc);
    if (!settings)
        throw InvalidOperationException("The document has no structural settings.");
    return *settings;
}

// Only elements of class `T` are compared, so a material and a project parameter may share a name.
// The comparison is `AString`'s own equality, and the first match throws.
template <class T>
void requireNewNameAmong(const ADocument& doc, const AString& name) {
    for (const T* element : doc.getAll<T>()) {
        if (element->getName() == name)
            throw ArgumentException("name", "The name \"" + name + "\" is in use.");
    }
}

}  // namespace

const StructuralSettings& structuralSettings(const Project& project) {
    return requireStructuralSettings(project.document());
}

void changeStructuralSettings(Project& project, const std::function<void(StructuralSettings&)>& change) {
    // The settings are looked up inside the transaction, so a document without them throws there
    // and `change` is not called.
    project.edit("Change structural settings", [&] { change(requireStructuralSettings(project.document())); });
}

void setUnits(Project& project, const AUnits& units) {
    project.edit("Set units", [&] { project.document().setAUnits(units); });
}

ElementId addMaterial(Project& project, const AString& name, std::optional<double> density) {
    requireNewNameAmong<MaterialElem>(project.document(), name);
    auto material = std::make_unique<MaterialElem>(name);
    // The material is still outside the document here, so a refused density throws with nothing to
    // take back. Without a density the setter is not called, and the material keeps what its
    // constructor gave it.
    if (density)
        material->setDensity(*density);
    return project.edit("Add material", [&] { return project.document().addElement(std::move(material)).getId(); });
}

ElementId addProjectParameter(Project& project, const ParamDescription& description, const IdSet& categoryIds) {
    ADocument& doc = project.document();
    requireNewNameAmong<ParamElemProject>(doc, description.name);
    // One unknown category refuses the whole call before the parameter is made. An empty set
    // passes.
    for (const ElementId categoryId : categoryIds) {
        if (!doc.getCategoryTable().hasCategory(categoryId))
            throw ArgumentException("categoryIds", "There is no such category.");
    }
    return project.edit("Add project parameter", [&] {
        return doc.addElement(std::make_unique<ParamElemProject>(description, categoryIds)).getId();
    });
}

Arr<DebugSwitch> debugSwitches() {
    Arr<DebugSwitch> switches;
    for (const DebugModes::DebugMode* mode : DebugModes::all()) {
        // Each entry is a copy, so changing one leaves the mode itself as it was; `setDebugSwitch`
        // reaches it by name.
        switches.push_back({AString(mode->name()), mode->category(), AString(mode->description()), mode->isEnabled()});
    }
    return switches;
}

void setDebugSwitch(std::string_view name, bool enabled) {
    // Views draw their elements afresh each time, so the next drawing follows the switch.
    DebugModes::require(name).setEnabled(enabled);
}

}  // namespace trabeon
