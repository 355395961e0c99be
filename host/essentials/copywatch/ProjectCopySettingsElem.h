// The project's own element for copy and monitor, which a project has once. Each link keeps its settings in its
// `CopyWatchProperties`.
#pragma once

#include "database/Element.h"

namespace brelm {

class ProjectCopySettingsElem : public Element {
public:
    static const PersistentClass<ProjectCopySettingsElem, Element> kClass;

    /// Adds the element unless the document has it; answers it either way.
    static ProjectCopySettingsElem& createProjectCopySettingsElem(ADocument& doc);
    static const ProjectCopySettingsElem* find(const ADocument& doc);

    using Element::Element;
};

}  // namespace brelm
