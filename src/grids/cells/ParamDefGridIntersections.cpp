// The location mark as a parameter: a text out of the marks that the grid tracker offers for the elements being
// edited, which for several elements are those that all of them share.

#include "database/ids/ParamId.h"
#include "database/parameters/ParamTable.h"
#include "grids/tracker/GridNetTrackerProxy.h"

namespace trabeon {

namespace {

class ParamDefGridIntersections final : public ParamDefComboString {
public:
    static const PersistentClass<ParamDefGridIntersections, ParamDefComboString> kClass;

    explicit ParamDefGridIntersections(ElementId id = {}) : ParamDefComboString(id) {}

    Arr<AString> getChoiceStrings(const ADocument& doc, const Arr<ElementId>& elementIds) const override {
        Arr<AString> common;
        if (elementIds.empty()) {
            return common;
        }
        common = GridNetTrackerProxy::getGridIntersectionTexts(doc, elementIds.front());
        for (const ElementId id : elementIds) {
            const Arr<AString> marks = GridNetTrackerProxy::getGridIntersectionTexts(doc, id);
            std::erase_if(common, [&](const AString& mark) { return std::ranges::find(marks, mark) == marks.end(); });
        }
        return common;
    }
};

const PersistentClass<ParamDefGridIntersections, ParamDefComboString> ParamDefGridIntersections::kClass{
    "ParamDefGridIntersections"};

const ParamTableInit kGridIntersectionParams{[](ParamTable& table) {
    table.add<ParamDefGridIntersections>(ParamId::pointLocationMark);
    table.add<ParamDefGridIntersections>(ParamId::columnLocationMark);
    table.add<ParamDefYesNo>(ParamId::pointMovesWithGrids);
}};

}  // namespace

}  // namespace trabeon
