// How a pasted steel element finds real members in place of its dummies: by the nearest box of a fitting category,
// and for a member that is a part, by the part of the same kind nearest to the one it was.

#include "addins/steel_model/SteelModel.h"
#include "addins/steel_model/SteelObject.h"
#include "app/SteelProxies.h"
#include "connections/StructuralConnectionHandler.h"
#include "database/helpers/PasteHelper.h"
#include "database/ids/CategoryId.h"
#include "geometry/curves/GLine.h"
#include "steel/SteelElemCopyPasteUtil.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelProxyElement.h"
#include "steel/SteelSubElementUtl.h"
#include "support/DetailedConnections.h"
#include "support/ModelTest.h"
#include "support/SteelFrame.h"

namespace trabeon {
namespace {

class SteelPaste : public ProviderFirst, public ModelTest, protected SteelFrame {
protected:
    SteelPaste() : SteelFrame(project, 10) {}

    /// A short beam standing in for the pasted element, and a column beside it that stands for a host left behind.
    ElementId pastedPiece() { return placeBeam(project, beamType, {4, 0, 5}, {6, 0, 5}); }
    ElementId columnAt(double x) { return placeColumn(project, columnType, {x, 0, 0}, 10); }
    /// A paste hands over the ids of its dummies; the element itself is as any other.
    ElementId dummyColumnAt(double x) { return columnAt(x); }

    /// Runs the replacement on a copy of the members, as a paste helper does; `members` receives the copy.
    bool replace(ElementId elementId, Arr<InputMemberId>& members, const IdSet& dummyIds,
                 FabricationGuidMap* guids = nullptr) {
        return project.edit("Replace", [&] {
            ReplaceDummyParentsUtl util(doc().require(elementId), members);
            const bool replaced = util.replaceDummyParents(dummyIds);
            if (replaced && guids) {
                *guids = util.getFabricationGuidMap();
            }
            return replaced;
        });
    }
    bool linked(ElementId id) { return SteelElementCell::getSteelElementProperties(doc().require(id)) != nullptr; }

    static InputMemberId whole(ElementId id) { return {id, InputMemberId::kWholeElement}; }
};

TEST_F(SteelPaste, AMemberOnADummyTakesTheNearestCandidateAndOneCandidateServesOnce) {
    const ElementId piece = pastedPiece();
    const ElementId dummy = dummyColumnAt(5);
    const ElementId farther = columnAt(5.3);
    const ElementId nearer = columnAt(5.1);

    Arr<InputMemberId> members{whole(dummy)};
    EXPECT_TRUE(replace(piece, members, {dummy}));
    EXPECT_EQ(members, Arr<InputMemberId>{whole(nearer)});

    // Two dummies and what is left after the first has taken the nearer: the first in member order wins.
    const ElementId second = dummyColumnAt(4.9);
    members = {whole(second), whole(dummy)};
    EXPECT_TRUE(replace(piece, members, {dummy, second}));
    EXPECT_EQ(members, (Arr<InputMemberId>{whole(farther), whole(nearer)}));

    project.remove(farther);
    members = {whole(dummy), whole(second)};
    EXPECT_FALSE(replace(piece, members, {dummy, second}));
    EXPECT_EQ(members, (Arr<InputMemberId>{whole(dummy), whole(second)}));
}

TEST_F(SteelPaste, MembersOffDummiesStayAndNothingIsSought) {
    const ElementId piece = pastedPiece();
    const ElementId dummy = dummyColumnAt(5);
    Arr<InputMemberId> members{whole(column)};
    EXPECT_TRUE(replace(piece, members, {dummy}));
    EXPECT_EQ(members, Arr<InputMemberId>{whole(column)});

    // Nothing but the dummy near: the search finds no candidate.
    members = {whole(dummy)};
    EXPECT_FALSE(replace(piece, members, {dummy}));
}

TEST_F(SteelPaste, WithoutMembersAnElementTakesAllCandidatesByCategoryButNeverItself) {
    const ElementId across = placeBeam(project, beamType, {5, -2, 5}, {5, 2, 5});
    const ElementId piece = pastedPiece();
    const ElementId right = columnAt(5.2);
    const ElementId left = columnAt(4.8);
    Arr<InputMemberId> members;
    EXPECT_TRUE(replace(piece, members, {}));
    // Columns come before framing, each in the order of their ids.
    EXPECT_EQ(members, (Arr<InputMemberId>{whole(right), whole(left), whole(across)}));
}

TEST_F(SteelPaste, TwoCandidatesEquallyNearGoToTheFirstMet) {
    const ElementId piece = pastedPiece();
    const ElementId dummy = dummyColumnAt(5);
    const ElementId first = columnAt(5.2);
    columnAt(4.8);
    Arr<InputMemberId> members{whole(dummy)};
    EXPECT_TRUE(replace(piece, members, {dummy}));
    EXPECT_EQ(members, Arr<InputMemberId>{whole(first)});
    EXPECT_DOUBLE_EQ(ReplaceDummyParentsUtl::outlineDistance(doc().require(first).getBoundingBox(),
                                                             doc().require(first).getBoundingBox()),
                     0);
}

/// The fabrication model, and what it was told of each replacement of dummies.
class ToldModel : public steel_model::SteelModel {
public:
    struct Told {
        ElementId elementId;
        bool succeeded = false;
        FabricationGuidMap guids;
        /// For each old GUID, whether it then named a dummy.
        Arr<bool> oldIsDummy;
    };

    void onReplaceDummyParents(ADocument& doc, ElementId elementId, bool succeeded,
                               const FabricationGuidMap& guids) override {
        Arr<bool> oldIsDummy;
        for (const auto& [oldGuid, newGuid] : guids) {
            const Element* named = doc.getElement(SteelElementCell::getBrelmId(&doc, oldGuid));
            oldIsDummy.push_back(named && named->isDummy());
        }
        told.push_back({elementId, succeeded, guids, oldIsDummy});
        SteelModel::onReplaceDummyParents(doc, elementId, succeeded, guids);
    }

    Arr<Told> told;
};

class SteelPasteWithModel : public SteelPaste {
protected:
    SteelPasteWithModel() { model.install(); }

    GUIDvalue objectOf(ElementId id) { return model.getObjectIdOfElement(doc(), id); }
    /// A connection element that the model builds as a clip of the frame.
    ElementId clip() {
        return project.edit("Connect", [&] {
            return createDetailedConnection(doc(), {column, beam}, steel_model::ConnectionTypeIds::clip).getId();
        });
    }
    InputMemberInfo recordOf(const InputMemberId& part) {
        return {true, SteelSubElementUtl::getInputMemberCategory(doc(), part),
                SteelSubElementUtl::getInputMemberOutline(doc(), part)};
    }

    ToldModel model;
};

TEST_F(SteelPasteWithModel, TheReplacementIsFabricatedAndTheModelGetsItsGuidInPlaceOfTheDummys) {
    const ElementId piece = pastedPiece();
    const ElementId dummy = dummyColumnAt(5);
    const ElementId farther = columnAt(5.3);
    const ElementId nearer = columnAt(5.1);
    project.edit("Fabricate", [&] { model.addFabricationData(doc(), {dummy, column}, false); });

    Arr<InputMemberId> members{whole(dummy), whole(column)};
    FabricationGuidMap guids;
    EXPECT_TRUE(replace(piece, members, {dummy}, &guids));
    EXPECT_EQ(members, (Arr<InputMemberId>{whole(nearer), whole(column)}));
    EXPECT_TRUE(linked(nearer));
    EXPECT_FALSE(linked(farther));
    EXPECT_EQ(guids, (FabricationGuidMap{{objectOf(dummy), objectOf(nearer)}, {objectOf(column), objectOf(column)}}));
}

TEST_F(SteelPasteWithModel, APastedPartMemberBecomesThePartOfTheRecordedKindNearestToTheRecordedOne) {
    const ElementId placed = clip();
    const InputMemberId plate{placed, 3};
    const InputMemberInfo plateRecord = recordOf(plate);
    ASSERT_FALSE(plateRecord.m_memberOutline.isEmpty());

    Arr<InputMemberId> members{{placed, 7}, whole(beam)};
    remapSubelementsAfterPaste(doc(), members, {plateRecord, {}});
    EXPECT_EQ(members, (Arr<InputMemberId>{plate, whole(beam)}));

    // A whole element recorded for a part, and more members than records: both are left as they are.
    members = {{placed, 7}, whole(beam)};
    expectDebugWarning("Subelement matched to Element");
    expectDebugWarning("Number of pasted input elements is not equal to number of original is input elements");
    remapSubelementsAfterPaste(doc(), members, {{}});
    EXPECT_EQ(members, (Arr<InputMemberId>{{placed, 7}, whole(beam)}));
}

TEST_F(SteelPasteWithModel, APartThatCannotBeFoundAgainLeavesTheMemberAsItIs) {
    const ElementId placed = clip();
    const InputMemberInfo profileRecord{true, CategoryId::steelProfiles, recordOf({placed, 3}).m_memberOutline};
    const InputMemberInfo plateRecord = recordOf({placed, 3});
    project.remove(beam);
    Arr<InputMemberId> members{{placed, 7}, {beam, 3}};
    expectDebugWarning("Subelement not found");
    remapSubelementsAfterPaste(doc(), members, {profileRecord, plateRecord});
    EXPECT_EQ(members, (Arr<InputMemberId>{{placed, 7}, {beam, 3}}));
}

/// A loose profile on the beam, copied without it.
class SteelProxyPaste : public SteelPasteWithModel {
protected:
    ElementId sketchProfile() {
        const XYZ min{4, -0.2, 10};
        const XYZ max{6, 0.2, 10};
        return sketchSteelObject(project, GeomObjectType::profile, {beam}, Plane(kZAxis, {0, 0, 10}),
                                 [&](SketchEditor& sketch) {
                                     const Arr<XYZ> corners{min, {max.x, min.y, 10}, max, {min.x, max.y, 10}};
                                     for (std::size_t i = 0; i < corners.size(); ++i) {
                                         sketch.addCurve(GLine(corners[i], corners[(i + 1) % corners.size()]));
                                     }
                                 })
            .getElementId();
    }
};

TEST_F(SteelProxyPaste, APastedProxyIsHostedByTheNearerOfTwoBeamsLikeItsOwnWhichIsFabricated) {
    const ElementId profile = sketchProfile();
    ASSERT_EQ(project.get<SteelProxyElement>(profile).getHostIds_(), Arr<InputMemberId>{whole(beam)});
    const ElementId farther = placeBeam(project, beamType, {0, 30.3, 10}, {20, 30.3, 10});
    const ElementId nearer = placeBeam(project, beamType, {0, 30.1, 10}, {20, 30.1, 10});

    const ElementId copy = project.copy(profile, {0, 30, 0});
    EXPECT_EQ(project.get<SteelProxyElement>(copy).getHostIds_(), Arr<InputMemberId>{whole(nearer)});
    EXPECT_TRUE(linked(nearer));
    EXPECT_FALSE(linked(farther));
    // The model is told of the dummy's object, a copy of the beam's, and of the beam that took its place.
    ASSERT_EQ(model.told.size(), 1u);
    EXPECT_EQ(model.told[0].elementId, copy);
    EXPECT_TRUE(model.told[0].succeeded);
    ASSERT_EQ(model.told[0].guids.size(), 1u);
    EXPECT_EQ(model.told[0].guids.begin()->second, objectOf(nearer));
    EXPECT_EQ(model.told[0].oldIsDummy, Arr<bool>{true});
    // The model took the GUID of the beam in place of the dummy's.
    EXPECT_EQ(SteelSubElementUtl::getConnectedElements_(project.get<SteelProxyElement>(copy)),
              Arr<InputMemberId>{whole(nearer)});
    EXPECT_EQ(project.get<SteelProxyElement>(profile).getHostIds_(), Arr<InputMemberId>{whole(beam)});
}

TEST_F(SteelProxyPaste, InEmptySpaceTheProxyFindsNoHostAndThePasteFails) {
    const ElementId profile = sketchProfile();
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.copy(profile, {0, 60, 0}); }));
    ASSERT_EQ(model.told.size(), 1u);
    EXPECT_FALSE(model.told[0].succeeded);
    EXPECT_TRUE(model.told[0].guids.empty());

    // Asked at its own place with its beam taken for a dummy, it finds nothing else there.
    const Err answer = project.edit("Replace", [&] {
        const Map<ElementId, ElementId> none;
        const IdSet dummies{beam};
        FindNewHostArgs args(none, dummies, false);
        return doc().require(profile).getPasteHelper()->replaceDummyParents(dummies, args);
    });
    EXPECT_EQ(answer, Err::Failed);
}

}  // namespace
}  // namespace trabeon
