#include "essentials/controls/ModScope.h"

#include "database/ADocument.h"
#include "essentials/controls/Selection.h"

namespace brelm {

namespace {

class SelectionModScope final : public ModScopeProjection {
public:
    bool isWholeDocument(const ADocument& doc) const override { return doc.getState<Selection>().getIds().empty(); }

    Arr<ModScopeEntry> getScopeEntries(const ADocument& doc) const override {
        const IdSet ids = doc.getState<Selection>().getIds();
        if (ids.empty()) {
            return {};
        }
        ModScopeEntry entry;
        for (const ElementId id : ids) {
            entry.references.emplace_back(id);
        }
        return {entry};
    }
};

}  // namespace

namespace ModScopeAccessUtil {

const ModScopeProjection* getModScopeProjectionDB() {
    static const SelectionModScope projection;
    return &projection;
}

}  // namespace ModScopeAccessUtil

}  // namespace brelm
