// How a connection takes part in the host's generic activities: moving, copying and pasting, family and type changes
// and design options. Its members, input points and approval type stay consistent when the elements they name are
// copied, pasted or moved, and the fabrication model is told where it is involved.

#include <algorithm>
#include <cmath>
#include <optional>

#include "beam_systems/JoistSystem.h"
#include "connections/StructuralConnectionApprovalType.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionRepresentorData.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/copying/Copying.h"
#include "database/deletion/DeletionArgs.h"
#include "database/failures/HostFailures.h"
#include "database/helpers/FamilyHelper.h"
#include "database/helpers/MoveHelper.h"
#include "database/helpers/NumberingHelper.h"
#include "database/helpers/PartitionHelper.h"
#include "database/helpers/PasteHelper.h"
#include "database/helpers/ViewUpdateHelper.h"
#include "database/ids/CategoryId.h"
#include "database/moving/ElemTrfRegenStep.h"
#include "database/regeneration/AtomKind.h"
#include "essentials/steel/StructuralConnectionBaseUtil.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "graphics/GRep.h"
#include "graphics/Pick.h"
#include "graphics/SimplifiedGRepThresholdOptions.h"
#include "steel/SteelConnectionUtil.h"
#include "steel/SteelElemCopyPasteUtil.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelProxyElementMoveHelper.h"
#include "steel/StructuralConnectionCustomEditModeMgr.h"
#include "trusses/TrussElement.h"

namespace trabeon {

namespace {

/// What a connection hands from its copying to its paste.
class StructuralConnectionHandlerExtraDataWrapper final : public AObject {
public:
    // False when the copied connection names no approval type that its document holds; the paste
    // then leaves the approval of the copy as it is.
    bool m_hasApprovalType = false;
    // The name is carried instead of the id, because an id has a meaning in its own document alone
    // and the paste may go into another one. It is set while m_hasApprovalType is true and stays
    // empty otherwise.
    AString m_approvalTypeName;
    /// Only for connections that are not generic, whose parts the fabrication model keeps.
    std::optional<Arr<InputMemberInfo>> m_memberRecords;
};

class StructuralConnectionHandlerMoveHelper final : public MoveHelper {
public:
    using MoveHelper::MoveHelper;

    // Answers with the identity for a fabricated connection, whatever part was picked, and with no
    // position for a generic one, so a caller has to test the optional before it reads the
    // transform.
    std::optional<Trf> getCurrentPosition(const Pick* /*pick*/) const override {
        // A fabricated connection is placed by the model, which moves it as a whole.
        const auto& connection = getElement<StructuralConnectionHandler>();
        if (connection.isGeneric()) {
            return std::nullopt;
        }
        return Trf{};
    }

    /// The step that hands the move to the fabrication model. A part picked of a connection is moved with it only
    /// while that connection is the custom connection being edited.
    Owner<ElemTrfRegenStep> getElemTrfRegenStep(const Pick* pick) const override {
        const auto& connection = getElement<StructuralConnectionHandler>();
        if (connection.isGeneric() || !SteelElementCell::getSteelElementProperties(connection)) {
            return nullptr;
        }
        ElementId editedId;
        // The call on the left fills editedId, so the comparison has to stay on the right of the
        // &&: there it is evaluated after the call, and just when a custom connection is being
        // edited.
        const bool underEdit = SteelConnectionUtil::isCustomConnectionInEditMode(connection.getDocument(), &editedId) &&
                               editedId == connection.getId();
        // A null pick or a pick of the whole connection passes this test, so moving the connection
        // as a whole does not depend on the edit mode.
        if (pick && pick->isSubelement() && !underEdit) {
            return nullptr;
        }
        return std::make_unique<SteelElementTrfRegenStep>(Atom(AtomKind::steelTransform, connection.getId()));
    }
};

class StructuralConnectionHandlerFamilyHelper final : public FamilyHelper {
public:
    using FamilyHelper::FamilyHelper;

    bool allowFamilyChange() const override { return !isModifierConnection(); }
    bool allowTypeChange() const override { return !isModifierConnection(); }

private:
    // Both answers above rest on this category test, so a modifier connection keeps its family and
    // its type while other connections may change either.
    bool isModifierConnection() const {
        return getElement<StructuralConnectionHandler>().getCategoryId() == CategoryId::modifierConnections;
    }
};

class StructuralConnectionHandlerPartitionHelper final : public PartitionHelper {
public:
    using PartitionHelper::PartitionHelper;

    /// A generic connection may lie in a design option; the fabrication model knows no options.
    bool elementNeverInDesignOption(FailureDefinitionId* reason) const override {
        if (getElement<StructuralConnectionHandler>().isGeneric()) {
            return false;
        }
        if (reason) {
            *reason = DesignOptionFailures::FabricationCannotBeInDesignOption.getId();
        }
        return true;
    }
};

class StructuralConnectionHandlerPasteHelper final : public PasteHelper {
public:
    using PasteHelper::PasteHelper;

    // Refuses a connection that has failed, has no graphics or is met while a custom connection is
    // being edited. After that the members decide: with members 10, 11 and 12, of which 12 cannot
    // be copied, the connection is refused as well, since its copy would name a member that did
    // not come along.
    bool canCopyInternal(const IdPredicate& canBeCopied) const override {
        const auto& connection = getElement<StructuralConnectionHandler>();
        if (connection.getFailed() || !connection.getGRep() || inCustomConnectionEditing(connection.getDocument())) {
            return false;
        }
        for (const InputMemberId& member : connection.getInputMemberIds()) {
            if (!canBeCopied(member.getElementId())) {
                return false;
            }
        }
        return PasteHelper::canCopyInternal(canBeCopied);
    }

    /// A connection cannot be put into a group.
    bool canGroupElement() const override { return false; }

    // The optional returned here is never empty. Without an origin it holds the default point and
    // kInvalidId as the level, so a caller cannot learn from the optional itself that no origin
    // was found.
    std::optional<CopyPoint> getCopyPointAndInsertionLevel() const override {
        const auto& connection = getElement<StructuralConnectionHandler>();
        ComputeStructuralConnectionRepresentorData data(connection.getDocument(), connection.getId());
        CopyPoint point{{}, kInvalidId};
        // The level is looked for about the origin only once there is one.
        if (data.computeOrigin()) {
            point.point = data.getOrigin();
            data.findInsertionLevel(point.levelId);
        }
        return point;
    }

    // Gathers the elements the connection depends on through its members: the members themselves,
    // the truss behind a truss member and the joist system behind a joist. The base class comes
    // last and gets the same set.
    void addDummyParents(IdSet& parents) const override {
        const auto& connection = getElement<StructuralConnectionHandler>();
        const ADocument& doc = connection.getDocument();
        for (const InputMemberId& member : connection.getInputMemberIds()) {
            parents.insert(member.getElementId());
            const Element* element = doc.getElement(member.getElementId());
            ElementId trussId;
            if (element && TrussElement::isTrussMember(element, &trussId)) {
                // A truss member goes with its truss and the truss's layout instance, once for all of its members.
                if (!parents.contains(trussId)) {
                    if (const auto* truss = doc.get<TrussElement>(trussId)) {
                        parents.insert(trussId);
                        parents.insert(truss->getLayoutFamilyInstanceId());
                    }
                }
                continue;
            }
            const auto* instance = dynamic_cast<const FamilyInstance*>(element);
            if (instance && instance->getCategoryId() == CategoryId::structuralFraming &&
                instance->isJoistSystemBeam() && doc.get<JoistSystem>(instance->getHostId())) {
                parents.insert(instance->getHostId());
            }
        }
        // Ids gathered above, such as the layout instance of a truss, can be unset; they are
        // dropped before the set goes to the base class.
        std::erase_if(parents, [](ElementId id) { return !id.isElement(); });
        PasteHelper::addDummyParents(parents);
    }

    Err replaceDummyParents(const IdSet& dummyIds, FindNewHostArgs& args) override {
        auto& connection = getElement<StructuralConnectionHandler>();
        return StructuralConnectionUtil::replaceConnectionDummyParents(connection.getDocument(), &connection, dummyIds,
                                                                       &args);
    }

    // Finishes the copy with the data that handOverToPaste packed for it: first the approval type,
    // then the members, then the work of the base class. Without such data the base class does its
    // part alone.
    Err updateAfterPasteInto(const UpdateAfterPasteArgs& args) override {
        auto& connection = getElement<StructuralConnectionHandler>();
        const auto* data = dynamic_cast<const StructuralConnectionHandlerExtraDataWrapper*>(args.extraData);
        if (!data) {
            return PasteHelper::updateAfterPasteInto(args);
        }
        ADocument& doc = connection.getDocument();
        if (data->m_hasApprovalType) {
            // The copy names the approval type of the same name, whatever its id is here.
            IdSet approvalTypeIds;
            StructuralConnectionApprovalType::getAllStructuralConnectionApprovalTypes(doc, approvalTypeIds);
            // The first type with the stored name wins. When the document has none, the loop ends
            // without a change and the copy keeps the approval type id it came with.
            for (const ElementId id : approvalTypeIds) {
                if (doc.require(id).getName() == data->m_approvalTypeName) {
                    connection.setApprovalTypeId(id);
                    break;
                }
            }
        }
        if (data->m_memberRecords) {
            Arr<InputMemberId> members = connection.getInputMemberIds();
            remapSubelementsAfterPaste(doc, members, *data->m_memberRecords);
            // An unchanged list returns from this call before the element is touched. The flag
            // true keeps the model from being told of changed inputs, though a fabricated copy
            // without a steel cell still has its external element created there.
            connection.replaceElementIds(members, true);
        }
        return PasteHelper::updateAfterPasteInto(args);
    }
};

/// A fabricated connection that appears small is drawn by its symbol alone.
class StructuralConnectionHandlerViewUpdateHelper final : public ViewUpdateHelper {
public:
    using ViewUpdateHelper::ViewUpdateHelper;

    bool isSimplificationEnabled() const override {
        return StructuralConnectionBaseUtil::enableCabaggeForSteelElements();
    }

    // Turns the size of the connection and a pixel limit into a threshold and compares it with the
    // given one. On the early return threshold stays as the caller passed it, so it is a result
    // just when the box could be computed.
    bool exceedsSimplificationThreshold(double given, double& threshold) const override {
        const auto& connection = getElement<StructuralConnectionHandler>();
        std::array<XYZ, 2> box;
        if (!StructuralConnectionBaseUtil::enableCabaggeForSteelElements() || !connection.isDetailed() ||
            !connection.computeHypotheticalBBox(box)) {
            return false;
        }
        const XYZ extent = box[1] - box[0];
        // The largest side stands for the size, and the absolute values make the order of the two
        // corners irrelevant: sides of 2, -0.5 and 0.25 give 2.
        const double featureSize = std::max({std::abs(extent.x), std::abs(extent.y), std::abs(extent.z)});
        // The limit cannot fall below kLeastPixelsOfConnection: a setting of 20 gives 50, while a
        // setting of 80 stays 80.
        const double pixelLimit =
            std::max(SimplifiedGRepThresholdOptions::getSimplifiedGRepThreshold_(), kLeastPixelsOfConnection);
        threshold = thresholdFromFeatureSizeAndPixelLimit(featureSize, pixelLimit);
        return threshold > given;
    }

    Owner<GRep> generateSimplifiedGRep(const DBView& view, bool& replacesOwn) const override {
        replacesOwn = true;
        return getElement<StructuralConnectionHandler>().generateSimplifiedGRep(view);
    }

private:
    static constexpr double kLeastPixelsOfConnection = 50;
};

/// The parts of a fabricated connection are compared by what the model makes of them.
class StructuralConnectionHandlerNumberingHelper final : public NumberingHelper {
public:
    using NumberingHelper::NumberingHelper;

    MatchingGeometry getGeometryForMatching(int subelementKey) const override {
        const auto& connection = getElement<StructuralConnectionHandler>();
        if (const SteelElementCell* cell = SteelElementCell::getSteelElementProperties(connection)) {
            return cell->getGeometryForMatching(subelementKey);
        }
        return NumberingHelper::getGeometryForMatching(subelementKey);
    }
};

// These constants bind a helper interface and the connection class to the helper that serves them.
// A new helper class needs such a line too, since nothing else here links it to the connection.
const HelperFactory<MoveHelper, StructuralConnectionHandler, StructuralConnectionHandlerMoveHelper> kMoveHelper;
const HelperFactory<FamilyHelper, StructuralConnectionHandler, StructuralConnectionHandlerFamilyHelper> kFamilyHelper;
const HelperFactory<PartitionHelper, StructuralConnectionHandler, StructuralConnectionHandlerPartitionHelper>
    kPartitionHelper;
const HelperFactory<PasteHelper, StructuralConnectionHandler, StructuralConnectionHandlerPasteHelper> kPasteHelper;
const HelperFactory<ViewUpdateHelper, StructuralConnectionHandler, StructuralConnectionHandlerViewUpdateHelper>
    kViewUpdateHelper;
const HelperFactory<NumberingHelper, StructuralConnectionHandler, StructuralConnectionHandlerNumberingHelper>
    kNumberingHelper;

}  // namespace

// Runs on the source connection, whose document can still resolve the approval type and the
// members; updateAfterPasteInto reads the result on the copy. The data is handed over to args with
// its ownership and must not be used here afterwards.
void StructuralConnectionHandler::handOverToPaste(UpdateForDeletionArgs& args) const {
    auto data = std::make_unique<StructuralConnectionHandlerExtraDataWrapper>();
    if (const auto* approvalType = getDocument().get<StructuralConnectionApprovalType>(m_approvalStatus)) {
        data->m_hasApprovalType = true;
        data->m_approvalTypeName = approvalType->getName();
    }
    if (!isGeneric()) {
        data->m_memberRecords = ReplaceDummyParentsUtl::getInputMembersInfo(*this);
    }
    args.acquireExtraData(std::move(data));
}

// A connection with input points is moved by its points, one without them by the base class. With
// points present and atoms given, nothing moves and no atom is added, yet the result is Ok; the
// points change just when atoms is null.
Err StructuralConnectionHandler::transform(const Trf& trf, Arr<Atom>* atoms) {
    if (m_inputPoints.empty()) {
        return Element::transform(trf, atoms);
    }
    if (!atoms) {
        transformBy(trf);
    }
    return Err::Ok;
}

void StructuralConnectionHandler::transformBy(const Trf& trf) {
    if (m_inputPoints.empty()) {
        return;
    }
    // Has to come before the first point changes. The return above spares a connection without
    // points this touch.
    preTouchElement();
    for (ConnectionInputPoint& point : m_inputPoints) {
        point.setPoint(trf.transformPoint(point.getPoint()));
        // Checked after the new position is set, because validatePoint is given the id alone and
        // so has to work on what the connection stores. The loop variable must stay a reference
        // for the same reason.
        validatePoint(point.getId());
    }
}

}  // namespace trabeon
