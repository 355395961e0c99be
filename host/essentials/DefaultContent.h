// What this layer puts into every new project.
#pragma once

namespace brelm {

class ADocument;

/// The reference heights, two phases, a level type and a view type of each family. No level and no view.
void addEssentialContent(ADocument& doc);

}  // namespace brelm
