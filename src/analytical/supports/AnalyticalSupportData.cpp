#include "analytical/supports/AnalyticalSupportData.h"

#include "analysis/AnalyticalModel.h"
#include "foundation/Cloning.h"
#include "foundation/PersistentClass.h"

namespace trabeon {
namespace {

void appendCopyOfRecord(SupportInfos& infos, const Owner<AnalyticalSupportInfo>& info) {
    if (Owner<AnalyticalSupportInfo> copy = info ? info->copy() : nullptr) {
        infos.push_back(std::move(copy));
    }
}

IdSet collectSupporters(const SupportInfos& infos) {
    IdSet supporters;
    for (const Owner<AnalyticalSupportInfo>& info : infos) {
        if (info) {
            supporters.insert(info->getSupportingElement());
        }
    }
    return supporters;
}

void eraseIds(IdSet& from, const IdSet& ids) {
    std::erase_if(from, [&ids](ElementId id) { return ids.contains(id); });
}

}  // namespace

const PersistentClass<AnalyticalSupportData> AnalyticalSupportData::kClass{
    "AnalyticalSupportData",
    Version{6},
    {
        field("m_oInfoArray", &AnalyticalSupportData::m_oInfoArray),
        field("m_elementsSupported", &AnalyticalSupportData::m_elementsSupported),
        field("m_neighbors", &AnalyticalSupportData::m_neighbors),
        field("m_supported", &AnalyticalSupportData::m_supported),
    }};

AnalyticalSupportData::AnalyticalSupportData(const AnalyticalSupportData& other) {
    copyFields(*this, other);
}

IdSet AnalyticalSupportData::getSupportingElements() const {
    return collectSupporters(m_oInfoArray);
}

void AnalyticalSupportData::setSupportInfos(const SupportInfos& infos) {
    SupportInfos copies;
    for (const Owner<AnalyticalSupportInfo>& info : infos) {
        appendCopyOfRecord(copies, info);
    }
    m_oInfoArray = std::move(copies);
}

void AnalyticalSupportData::mergeSupportInfos(const SupportInfos& infos) {
    const IdSet renewed = collectSupporters(infos);
    IdSet waiting = renewed;
    SupportInfos merged;
    const auto appendNewRecordsOf = [&](const IdSet& supporters) {
        for (const Owner<AnalyticalSupportInfo>& info : infos) {
            if (info && supporters.contains(info->getSupportingElement())) {
                appendCopyOfRecord(merged, info);
            }
        }
    };
    for (const Owner<AnalyticalSupportInfo>& held : m_oInfoArray) {
        const ElementId supporter = held ? held->getSupportingElement() : kInvalidId;
        if (!renewed.contains(supporter)) {
            appendCopyOfRecord(merged, held);
        } else if (waiting.erase(supporter) > 0) {
            appendNewRecordsOf({supporter});
        }
    }
    appendNewRecordsOf(waiting);
    m_oInfoArray = AnalyticalUtil::analyticalSortSupports(merged);
}

bool AnalyticalSupportData::removeSupportInfos(const IdSet& supporters) {
    const auto isNamed = [&supporters](const auto& info) {
        return info && supporters.contains(info->getSupportingElement());
    };
    return std::erase_if(m_oInfoArray, isNamed) > 0;
}

void AnalyticalSupportData::addElementSupported(ElementId id) {
    if (id != kInvalidId) {
        m_elementsSupported.insert(id);
    }
}

void AnalyticalSupportData::removeElementsSupported(const IdSet& ids) {
    eraseIds(m_elementsSupported, ids);
}

void AnalyticalSupportData::removeNeighbors(const IdSet& ids) {
    eraseIds(m_neighbors, ids);
}

void AnalyticalSupportData::upgradeSupportDataForSubclass() {
    SupportInfos upgraded;
    for (const Owner<AnalyticalSupportInfo>& old : m_oInfoArray) {
        if (!old) {
            continue;
        }
        const AnalyticalSupportPriority_e priority = old->getSupportPriority();
        const ElementId supporter = old->getSupportingElement();
        if (old->getSupportType() == AnalyticalSupportType_e::Point) {
            upgraded.push_back(
                std::make_unique<AnalyticalSupportPoint>(old->getOldSupportPoint(), priority, supporter));
        } else if (old->getSupportType() == AnalyticalSupportType_e::Curve) {
            upgraded.push_back(
                std::make_unique<AnalyticalSupportCurve>(old->getOldSupportCurve(), priority, supporter));
        }
    }
    m_oInfoArray = std::move(upgraded);
}

void AnalyticalSupportData::upgradePhysicalToAnalytical(const ADocument& doc, Map<ElementId, ElementId>& modelIds) {
    for (const Owner<AnalyticalSupportInfo>& info : m_oInfoArray) {
        if (info) {
            info->upgradePhysicalToAnalytical(doc, modelIds);
        }
    }
    m_elementsSupported = AnalyticalModel::determineAnalyticalIdsFromPhysical(doc, m_elementsSupported, &modelIds);
    m_neighbors = AnalyticalModel::determineAnalyticalIdsFromPhysical(doc, m_neighbors, &modelIds);
}

}  // namespace trabeon
