/*
 * Builds a rack whose parameters come from three places, its own class, a cell it carries and its
 * stored values, and checks how they are read, edited, copied, saved and renumbered. The fixture
 * commits one rack into an Imperial document, and the tests change it through `edit`, which
 * expects its transaction to commit. Regeneration then rewrites the rack's label from the count,
 * the spacing and the length format, so a label is read after an edit and not within it. The last
 * two tests need no document and work on a bare `ParamSet` and on the shared `ParamTable`.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "database/ADocument.h"
#include "database/Cell.h"
#include "database/Setter.h"
#include "database/Transaction.h"
#include "database/categories/MaterialElem.h"
#include "database/copying/Copying.h"
#include "database/files/StoredDocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/parameters/CopyParams.h"
#include "database/parameters/ParamElem.h"
#include "database/parameters/ParamSet.h"
#include "database/parameters/ParamTable.h"
#include "database/regeneration/RegenStep.h"
#include "database/units/UnitsTracking.h"
#include "foundation/Cloning.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"

namespace brelm {
namespace {

constexpr ElementId kSpacing{-1999001};
constexpr ElementId kCount{-1999002};
constexpr ElementId kSpan{-1999003};

// The definitions carry the rules that the edits below run into: a spacing must be above zero, a
// count lies from 1 to 9, and the span is read-only because the rack computes it.
const ParamTableInit kRackParams{[](ParamTable& table) {
    table.add<ParamDefValue>(kSpacing, SpecTypeId::Length, AllowedValues::Positive);
    table.add<ParamDefInt>(kCount, 1, 9);
    table.add<ParamDefValue>(kSpan, SpecTypeId::Length).setReadOnly();
}};

/// Holds the count, hides the mark, and freezes the spacing of a rack of one.
class CountCell : public Cell {
public:
    static const PersistentClass<CountCell, Cell> kClass;

    void listParams(Arr<ElementId>& ids) const override { ids.push_back(kCount); }
    // Hiding takes the id out of the list and leaves the value alone: the mark can still be read
    // by its id.
    void filterParams(Arr<ElementId>& ids) const override { std::erase(ids, ParamId::mark); }
    ParameterValue getParameterValue(ElementId id) const override {
        // `NotMine` passes the question on. An answer for a foreign id would stand in the way of
        // the rack's own and stored parameters.
        return id == kCount ? ParameterValue(m_count) : Err::NotMine;
    }
    Err setParameterValue(ElementId id, const ParameterValue& value) override {
        if (id != kCount)
            return Err::NotMine;
        setField(*this, m_count, value.asInteger());
        return Err::Ok;
    }
    // With a count of 1 there is no gap to space, so the spacing is frozen. This binds a user's
    // edit, while `setParameterValue` on the element gets past it.
    bool isParameterModifiable(ElementId id) const override { return id != kSpacing || m_count > 1; }

private:
    int m_count = 2;
};
const PersistentClass<CountCell, Cell> CountCell::kClass{"CountCell", {field("m_count", &CountCell::m_count)}};

/// Computes its span, and keeps a label that regeneration writes from the count and the spacing.
class Rack : public Element {
public:
    static const PersistentClass<Rack, Element> kClass;

    ElementId getCategoryId() const override { return CategoryId::fixtures; }
    void listParams(Arr<ElementId>& ids) const override {
        ids.push_back(kSpan);
        Element::listParams(ids);
    }
    ParameterValue getParameterValueImpl(ElementId id) const override {
        // The span is worked out at each reading and never stored: a count of 2 at a spacing of
        // 3.0 gives 6. A missing spacing counts as 0, but the count has to be there, since
        // `value()` throws on an empty optional.
        if (id == kSpan)
            return getIntParam(kCount).value() * getDoubleParam(kSpacing).value_or(0);
        return Element::getParameterValueImpl(id);
    }
    // The step keeps the element's id and looks the rack up in the document whenever it is used.
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override {
        steps.push_back(std::make_unique<LabelStep>(getId()));
    }

    AString m_label;
    static inline int s_labelRuns = 0;

private:
    struct LabelStep : RegenStep {
        explicit LabelStep(ElementId id) : RegenStep({AtomKind::content, id}), m_id(id) {}
        Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
            // One method serves two calls. With a list it only names what the label depends on,
            // and without one it does the work. Whatever the second part reads must be named here,
            // or a change to it would leave the label stale.
            if (parents) {
                doc.require(m_id).getParameterValueAtoms(kCount, *parents);
                doc.require(m_id).getParameterValueAtoms(kSpacing, *parents);
                // The label is formatted text, so the length format is a parent as well. Formats
                // of other quantities are left out, which is why a new angle format does not run
                // the step.
                parents->push_back(UnitsTracking::getFormatAtom(doc, SpecTypeId::Length));
                return Err::Ok;
            }
            Rack& rack = doc.require<Rack>(m_id);
            setField(rack, rack.m_label, rack.getParameterText(kSpan));
            // Counts executions and not requests for parents. The counter is static and runs on
            // from test to test, so a test sets it to zero before relying on it.
            ++s_labelRuns;
            return Err::Ok;
        }
        ElementId m_id;
    };
};
const PersistentClass<Rack, Element> Rack::kClass{"Rack", {field("m_label", &Rack::m_label)}};

class Parameters : public testing::Test {
protected:
    Parameters() {
        edit([&] {
            doc.setAUnits(AUnits(UnitSystem::Imperial));
            rack = &addRack();
        });
    }

    // The assertion sits in a function returning void, as `ASSERT_EQ` demands, and this also lets
    // the constructor use it by way of a call. A failed commit ends `edit`, not the test that
    // called it.
    void edit(const std::function<void()>& change) {
        Transaction transaction(doc, "Edit");
        change();
        ASSERT_EQ(transaction.commit(), TransactionStatus::committed);
    }

    Rack& addRack() {
        auto made = std::make_unique<Rack>();
        made->addCell(std::make_unique<CountCell>());
        made->addParam(kSpacing, 3.0);
        made->addParam(ParamId::mark, "R");
        // An empty value still adds the parameter: the rack has a justification that is not set,
        // which differs from having none.
        made->addParam(ParamId::yJustification, {});
        made->addParam(ParamId::structuralMaterial, kInvalidId);
        return doc.addElement(std::move(made));
    }

    ADocument doc;
    Rack* rack = nullptr;
};

TEST_F(Parameters, ComeFromTheClassTheCellsAndTheStore) {
    // The mark is stored but absent from the list, because the cell filters it out. The span comes
    // from the class, the count from the cell and the rest from the store.
    EXPECT_EQ(rack->getParameterIds(),
              (Arr<ElementId>{kSpan, kCount, kSpacing, ParamId::yJustification, ParamId::structuralMaterial}));
    EXPECT_EQ(rack->getDoubleParam(kSpan), 6);
    EXPECT_EQ(rack->getIntParam(kCount), 2);
    EXPECT_EQ(rack->getStringParam(ParamId::mark), "R");
    // The count is an integer, and asking for it as a double yields nothing instead of converting
    // it.
    EXPECT_EQ(rack->getDoubleParam(kCount), std::nullopt);
    EXPECT_EQ(rack->getParameterValue(ParamId::volume).getErr(), Err::NotMine);
    EXPECT_FALSE(rack->hasParameter(ParamId::volume));
}

TEST_F(Parameters, CanExistWithoutAValue) {
    EXPECT_TRUE(rack->hasParameter(ParamId::yJustification));
    EXPECT_EQ(rack->getIntParam(ParamId::yJustification), std::nullopt);
    edit([&] { rack->editParameterText(ParamId::yJustification, "Left"); });
    EXPECT_EQ(rack->getIntParam(ParamId::yJustification), 0);
    // Empty text takes the value away and leaves the parameter in place, so the rack returns to
    // the state in which it was made.
    edit([&] { rack->editParameterText(ParamId::yJustification, ""); });
    EXPECT_TRUE(rack->getParameterValue(ParamId::yJustification).isEmpty());
    EXPECT_EQ(rack->getParameterText(ParamId::yJustification), "");
}

TEST_F(Parameters, ATextParameterOffersTheTextsThatElementsHoldEachOnce) {
    edit([&] {
        addRack();
        addRack().editParameter(ParamId::mark, "A");
        addRack().editParameter(ParamId::mark, "");
    });
    const auto* def = dynamic_cast<const ParamDefString*>(getParamDef(doc, ParamId::mark));
    ASSERT_NE(def, nullptr);
    // Four racks hold "R", "R", "A" and an empty mark. The list joins the equal ones, drops the
    // empty one and comes out in order, though "R" was there first.
    EXPECT_EQ(def->getValueList(doc, {rack->getId()}), (Arr<AString>{"A", "R"}));
}

TEST_F(Parameters, OnlyARealChangeRegenerates) {
    edit([&] { rack->editParameter(kCount, 4); });
    // 4 times 3 feet is 12 feet. With the spacing at 1.5 feet below, the same count gives 6.
    EXPECT_EQ(rack->m_label, "12' - 0\"");
    edit([&] { rack->editParameterText(kSpacing, "1' 6\""); });
    EXPECT_EQ(rack->m_label, "6' - 0\"");

    Rack::s_labelRuns = 0;
    edit([&] {
        // Both values equal what the rack already holds, and the new units differ from the old in
        // a format that the label does not use. None of the three may run the step.
        rack->editParameter(kCount, 4);
        rack->editParameter(kSpacing, 1.5);
        AUnits units;
        units.setFormatOptions(SpecTypeId::Angle, {UnitTypeId::Radians, 0.1});
        doc.setAUnits(units);
    });
    EXPECT_EQ(Rack::s_labelRuns, 0);

    edit([&] { doc.setAUnits(AUnits(UnitSystem::Metric)); });
    // The span is still 6 feet, or 1828.8 mm, which the metric format rounds to 1829.
    EXPECT_EQ(rack->m_label, "1829 mm");
}

TEST_F(Parameters, AUsersEditIsHeldToTheDefinition) {
    // Each row is a single refused edit with its exact message. The spacing of `1` fails on its
    // kind, being an integer where a double is wanted, before its size could matter.
    const struct {
        ElementId id;
        ParameterValue value;
        const char* reason;
    } cases[] = {
        {ParamId::volume, 1.0, "The element has no such parameter."},
        {kSpan, 1.0, "The parameter is read-only."},
        {kSpacing, 1, "The value is not of the kind that the parameter takes."},
        {kSpacing, NAN, "The value must be a finite number."},
        {kSpacing, HUGE_VAL, "The value must be a finite number."},
        {kSpacing, 0.0, "Enter a value greater than zero."},
        {kCount, 10, "Enter a whole number from 1 to 9."},
        {kCount, {}, "The parameter cannot be set to this value."},
        {ParamId::yJustification, 4, "The value is not one of the parameter's choices."},
        {ParamId::structuralMaterial, rack->getId(), "The value is not one of the parameter's choices."},
        {ParamId::structuralMaterial, ElementId{999}, "The element cannot take this value."},
    };
    // All refusals happen inside one transaction that must still commit, so a refused edit may not
    // spoil the edits around it.
    edit([&] {
        for (const auto& c : cases) {
            const ParameterValue before = rack->getParameterValue(c.id);
            try {
                rack->editParameter(c.id, c.value);
                // Reached only if the edit was accepted, since a refusal jumps to the handler.
                ADD_FAILURE() << c.reason;
            } catch (const ArgumentException& refusal) {
                EXPECT_EQ(refusal.getMessage(), c.reason);
            }
            // For the volume both readings are the same error, so the comparison also holds for a
            // parameter that the rack lacks.
            EXPECT_EQ(rack->getParameterValue(c.id), before);
        }
        // Text that merely starts with a number is refused and not read as 3.
        EXPECT_THROW(rack->editParameterText(kCount, "3x"), ArgumentException);
    });
}

TEST_F(Parameters, TheProgramMayWriteWhatAUserMayNot) {
    edit([&] {
        // A count of 1 freezes the spacing, so the user's edit throws while the program's write
        // goes through. The program is still held to finite numbers and to parameters that exist.
        rack->editParameter(kCount, 1);
        EXPECT_THROW(rack->editParameter(kSpacing, 5.0), ArgumentException);
        EXPECT_EQ(rack->setParameterValue(kSpacing, 5.0), Err::Ok);
        EXPECT_EQ(rack->setParameterValue(kSpacing, NAN), Err::BadArguments);
        EXPECT_EQ(rack->setParameterValue(ParamId::volume, 1.0), Err::NotMine);
    });
    EXPECT_EQ(rack->getDoubleParam(kSpacing), 5);
}

TEST_F(Parameters, ADeletedMaterialIsLetGo) {
    ElementId oak;
    edit([&] {
        oak = doc.addElement(std::make_unique<MaterialElem>("Oak")).getId();
        rack->editParameterText(ParamId::structuralMaterial, "Oak");
    });
    EXPECT_EQ(rack->getElementIdParam(ParamId::structuralMaterial), oak);
    // The returned set holds the material alone: the rack that used it is not deleted along with
    // it, but falls back to no material.
    edit([&] { EXPECT_EQ(doc.deleteElementAndChildren(oak), IdSet{oak}); });
    EXPECT_EQ(rack->getParameterText(ParamId::structuralMaterial), "None");
}

TEST_F(Parameters, AProjectParameterComesAndGoesWithItsElement) {
    ElementId id;
    edit([&] {
        // The id of the new element is the id of the parameter. It reaches the rack through the
        // category, fixtures, while the one bound to walls does not.
        id = doc.addElement(std::make_unique<ParamElemProject>(ParamDescription{"Painted", ParamKind::YesNo},
                                                               IdSet{CategoryId::fixtures}))
                 .getId();
        doc.addElement(std::make_unique<ParamElemProject>(ParamDescription{"Fire rating"}, IdSet{CategoryId::walls}));
    });
    EXPECT_EQ(findParamByName(*rack, "Painted"), id);
    EXPECT_EQ(findParamByName(*rack, "Fire rating"), kInvalidId);
    EXPECT_TRUE(rack->getParameterValue(id).isEmpty());

    edit([&] { rack->editParameterText(id, "Yes"); });
    EXPECT_EQ(rack->getIntParam(id), 1);
    edit([&] { doc.deleteElementAndChildren(id); });
    EXPECT_FALSE(rack->hasParameter(id));
}

TEST_F(Parameters, AMaterialAndAProjectParameterTravelToAnotherDocument) {
    edit([&] {
        doc.addElement(std::make_unique<MaterialElem>("Oak"));
        const ElementId finish =
            doc.addElement(std::make_unique<ParamElemProject>(ParamDescription{"Finish", ParamKind::Text},
                                                              IdSet{CategoryId::fixtures}))
                .getId();
        rack->editParameterText(ParamId::structuralMaterial, "Oak");
        rack->editParameter(finish, "Oiled");
    });
    ADocument other;
    Transaction paste(other, "Paste");
    // The target has an "Oak" of its own before the paste, and the copied rack must take that one.
    // The finish has no counterpart there, so it is looked up by name, as its id may differ.
    const ElementId theirOak = other.addElement(std::make_unique<MaterialElem>("Oak")).getId();
    const Element& copy = other.require(copyElements(doc, {rack->getId()}, other).at(rack->getId()));
    EXPECT_EQ(copy.getElementIdParam(ParamId::structuralMaterial), theirOak);
    EXPECT_EQ(copy.getStringParam(findParamByName(copy, "Finish")), "Oiled");
}

TEST_F(Parameters, CopyingPassesOverWhatTheTargetLacksOrHides) {
    edit([&] {
        ParamSet values;
        values.setParameterValue(kCount, 7);
        values.setParameterValue(ParamId::mark, "S");
        values.setParameterValue(ParamId::thickness, 1.0);
        // The values come from a bare set, which hides nothing, so the mark arrives even though
        // the rack does not list it. The thickness is passed over, because the rack has no such
        // parameter.
        copyParams(values, *rack);
        EXPECT_EQ(rack->getStringParam(ParamId::mark), "S");
        EXPECT_FALSE(rack->hasParameter(ParamId::thickness));

        Rack& other = addRack();
        copyParams(*rack, other);
        EXPECT_EQ(other.getIntParam(kCount), 7);
        // From rack to rack the mark stays behind: the source holds "S" but does not list it, and
        // the target keeps its "R".
        EXPECT_EQ(other.getStringParam(ParamId::mark), "R");
    });
}

TEST_F(Parameters, AStoreReadOutOfOrderAnswersAsItsLastValues) {
    // thickness > kSpacing, so each list below is written descending, and one id is given twice: reading it again
    // overwrites what it read first.
    StoredDocument file(doc);
    StoredObject& stored = file.element(rack->getId())["m_params"].object();
    stored.set("m_doubles", ParamSet::ById<double>{{ParamId::thickness, 2.0}, {kSpacing, 4.0}, {kSpacing, 5.0}});
    // The thickness stands in both lists. The checks below expect its value of 2.0 to win over the
    // entry that says it has none.
    stored.set("m_withoutValue", Arr<ElementId>{ParamId::yJustification, ParamId::thickness});
    const Owner<ADocument> opened = file.open();
    const ParamSet& params = opened->require(rack->getId()).getStoredParams();

    EXPECT_EQ(params.getParameterValue(kSpacing), ParameterValue(5.0));
    EXPECT_EQ(params.getParameterValue(ParamId::thickness), ParameterValue(2.0));
    EXPECT_EQ(params.getParameterValue(ParamId::yJustification), ParameterValue());
    EXPECT_EQ(params.getParameterValue(ParamId::mark), ParameterValue("R"));
    const Arr<ElementId> ids = params.getParamIds();
    EXPECT_TRUE(std::ranges::is_sorted(ids));
    EXPECT_EQ(std::ranges::count(ids, kSpacing), 1);
}

TEST(ParamSet, RenumberedParametersStandInTheirNewOrderAndTheLowerOldIdWinsACollision) {
    // Shared parameters are elements, so a copy into another document renumbers them.
    const ElementId first{7}, second{9}, third{11}, target{40};
    ParamSet params;
    params.setParameterValue(first, 1.0);
    params.setParameterValue(second, 2.0);
    params.setParameterValue(third, 3.0);
    // Replaces the 2.0 by an element id, so the second parameter changes its kind and its value
    // has to be renumbered as well as its key.
    params.setParameterValue(second, ParameterValue(target));
    const Map<ElementId, ElementId> renumbered{
        {first, ElementId{20}}, {second, ElementId{3}}, {third, ElementId{20}}, {target, ElementId{41}}};
    // Keys 7, 9 and 11 become 20, 3 and 20, and the value 40 becomes 41. Ids 7 and 11 collide on
    // 20, where the 1.0 of the lower old id stays and the 3.0 is dropped. `at` throws for an id
    // outside the map.
    remapIds(params, [&](ElementId id) { return renumbered.at(id); });

    EXPECT_EQ(params.getParamIds(), (Arr<ElementId>{ElementId{3}, ElementId{20}}));
    EXPECT_EQ(params.getParameterValue(ElementId{3}), ParameterValue(ElementId{41}));
    EXPECT_EQ(params.getParameterValue(ElementId{20}), ParameterValue(1.0));
    EXPECT_EQ(params.getParameterValue(first).getErr(), Err::NotMine);
}

TEST(ParamTable, KeepsTheFirstOfTwoDefinitionsAndSaysSo) {
    // Brings the table up first, so that the count is already defined as an integer and a warning
    // from setting the table up is not counted.
    ParamTable::get();
    int warnings = 0;
    const DebugWarningSink previous = setDebugWarningSink([&](const DebugWarning&) { ++warnings; });
    const ParamTableInit late{[](ParamTable& table) { table.add<ParamDefString>(kCount); }};
    EXPECT_EQ(ParamTable::get().findParamDef(kCount)->getStorageType(), StorageType::Integer);
    EXPECT_EQ(warnings, 1);
    // The sink refers to the local counter, so it has to be replaced before the test returns.
    setDebugWarningSink(previous);
}

}  // namespace
}  // namespace brelm
