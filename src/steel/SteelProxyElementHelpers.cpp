// How a steel proxy takes part in copying and in design options. A proxy of a member's part goes with its members: it
// is copied only along with them, or pasted against dummies of them and then finds the real members at the new place.
// A plate stands on its own. The model owns a proxy's outline, so a proxy is never split.

#include "database/ADocument.h"
#include "database/failures/HostFailures.h"
#include "database/helpers/AsyncModelHelper.h"
#include "database/helpers/PartitionHelper.h"
#include "database/helpers/PasteHelper.h"
#include "database/helpers/SplitHelper.h"
#include "database/steel/SteelElementCellBase.h"
#include "steel/SteelElemCopyPasteUtil.h"
#include "steel/SteelModelAccess.h"
#include "steel/SteelProxyElement.h"
#include "steel/SteelSubElementUtl.h"

namespace trabeon {

namespace {

/// The members of the proxy's object; none for a proxy that shows no object.
Arr<InputMemberId> connectedMembers(const SteelProxyElement& proxy) {
    return SteelElementCellBase::find(proxy) ? SteelSubElementUtl::getConnectedElements_(proxy) : Arr<InputMemberId>{};
}

class SteelProxyElementPasteHelper final : public PasteHelper {
public:
    using PasteHelper::PasteHelper;

    bool canCopyInternal(const IdPredicate& canBeCopied) const override {
        const auto& proxy = getElement<SteelProxyElement>();
        if (!proxy.isPlate()) {
            for (const InputMemberId& member : connectedMembers(proxy)) {
                if (!canBeCopied(member.getElementId())) {
                    return false;
                }
            }
        }
        return PasteHelper::canCopyInternal(canBeCopied);
    }

    bool canGroupElement() const override { return false; }

    std::optional<CopyPoint> getCopyPointAndInsertionLevel() const override {
        std::optional<CopyPoint> point = PasteHelper::getCopyPointAndInsertionLevel();
        if (point) {
            point->levelId = getElement<SteelProxyElement>().getClosestLevelId_();
        }
        return point;
    }

    void addDummyParents(IdSet& parents) const override {
        const auto& proxy = getElement<SteelProxyElement>();
        if (!proxy.isPlate()) {
            for (const InputMemberId& member : connectedMembers(proxy)) {
                if (member.getElementId().isElement()) {
                    parents.insert(member.getElementId());
                }
            }
        }
        if (const ElementId levelId = proxy.getClosestLevelId_(); levelId.isValid()) {
            parents.insert(levelId);
        }
        PasteHelper::addDummyParents(parents);
    }

    Err replaceDummyParents(const IdSet& dummyIds, FindNewHostArgs& /*args*/) override {
        auto& proxy = getElement<SteelProxyElement>();
        if (proxy.isPlate()) {
            return Err::Ok;
        }
        Arr<InputMemberId> members = connectedMembers(proxy);
        if (std::ranges::none_of(members,
                                 [&](const InputMemberId& m) { return dummyIds.contains(m.getElementId()); })) {
            return Err::Ok;
        }
        ReplaceDummyParentsUtl util(proxy, members);
        const bool replaced = util.replaceDummyParents(dummyIds);
        const FabricationGuidMap guids = replaced ? util.getFabricationGuidMap() : FabricationGuidMap{};
        if (ISteelModelCallback* callback = steelModelCallback()) {
            callback->onReplaceDummyParents(proxy.getDocument(), proxy.getId(), replaced, guids);
        }
        return replaced ? Err::Ok : Err::Failed;
    }
};

/// Fabrication knows no design options.
class SteelProxyElementPartitionHelper final : public PartitionHelper {
public:
    using PartitionHelper::PartitionHelper;

    bool elementNeverInDesignOption(FailureDefinitionId* reason) const override {
        if (reason) {
            *reason = DesignOptionFailures::FabricationCannotBeInDesignOption.getId();
        }
        return true;
    }
};

class SteelProxyElementSplitHelper final : public SplitHelper {
public:
    using SplitHelper::SplitHelper;

    bool canSplit(const XYZ& /*point*/) const override { return false; }
    Owner<SplitResult> split(const XYZ& /*point*/) override { return nullptr; }
    bool regeneratesAfterEachCut() const override { return false; }
    int findPieceHolding(const Arr<ElementId>& /*pieces*/, const XYZ& /*point*/) const override { return 0; }
};

/// A proxy is drawn from the fabrication model, which may still be computing it.
class SteelProxyElementAsyncModelHelper final : public AsyncModelHelper {
public:
    using AsyncModelHelper::AsyncModelHelper;
};

const HelperFactory<AsyncModelHelper, SteelProxyElement, SteelProxyElementAsyncModelHelper> kProxyAsyncModelHelper;
const HelperFactory<PasteHelper, SteelProxyElement, SteelProxyElementPasteHelper> kProxyPasteHelper;
const HelperFactory<SplitHelper, SteelProxyElement, SteelProxyElementSplitHelper> kProxySplitHelper;
const HelperFactory<PartitionHelper, SteelProxyElement, SteelProxyElementPartitionHelper> kProxyPartitionHelper;

}  // namespace

}  // namespace trabeon
