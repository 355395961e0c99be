/*
 * Gives access to the one settings element of a project. `createProjectCopySettingsElem` adds it
 * only when the document has none, so repeated calls answer the same element, while `find` adds
 * nothing and answers null instead.
 */
#include "essentials/copywatch/ProjectCopySettingsElem.h"

#include "database/ADocument.h"

namespace brelm {

const PersistentClass<ProjectCopySettingsElem, Element> ProjectCopySettingsElem::kClass{"ProjectCopySettingsElem"};

ProjectCopySettingsElem& ProjectCopySettingsElem::createProjectCopySettingsElem(ADocument& doc) {
    const Arr<ProjectCopySettingsElem*> found = doc.getAll<ProjectCopySettingsElem>();
    return found.empty() ? doc.addElement(std::make_unique<ProjectCopySettingsElem>(doc)) : *found.front();
}

const ProjectCopySettingsElem* ProjectCopySettingsElem::find(const ADocument& doc) {
    const Arr<const ProjectCopySettingsElem*> found = doc.getAll<ProjectCopySettingsElem>();
    return found.empty() ? nullptr : found.front();
}

}  // namespace brelm
