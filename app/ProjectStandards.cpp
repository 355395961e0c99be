/*
 * Lists and transfers standards by passing the documents to the database functions, with the
 * transfer run as an edit of the target.
 */
#include "app/ProjectStandards.h"

namespace trabeon {

Arr<StandardKind> transferableStandards(const Project& source) {
    return getTransferableStandardKinds(source.document());
}

TransferResult transferProjectStandards(Project& target, const Project& source, const Arr<StandardKind>& kinds,
                                        ExistingStandard existing) {
    Arr<const ARuntimeClass*> classes;
    for (const StandardKind& kind : kinds) {
        classes.push_back(kind.elementClass);
    }
    return target.edit("Transfer project standards", [&] {
        // The `brelm::` qualifier names the database function, which takes classes instead of
        // kinds.
        return brelm::transferProjectStandards(source.document(), target.document(), classes, existing);
    });
}

}  // namespace trabeon
