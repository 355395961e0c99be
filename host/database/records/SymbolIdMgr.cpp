#include "database/records/SymbolIdMgr.h"

namespace brelm {
namespace {

const PersistentClass<ParamSetKey> kParamSetKeyClass{
    "ParamSetKey",
    {field("kind", &ParamSetKey::kind), field("categoryId", &ParamSetKey::categoryId),
     field("variant", &ParamSetKey::variant)}};

}  // namespace

const PersistentClass<SymbolIdMgr, AppInfo> SymbolIdMgr::kClass{"SymbolIdMgr",
                                                                {field("m_paramSets", &SymbolIdMgr::m_paramSets)}};

const ParamSet* SymbolIdMgr::getParamSet(const ParamSetKey& key) const {
    const auto found = m_paramSets.find(key);
    return found == m_paramSets.end() ? nullptr : &found->second;
}

ParamSet* SymbolIdMgr::getParamSetForWrite(const ParamSetKey& key) {
    if (!getParamSet(key)) {
        return nullptr;
    }
    preTouchAppInfo();
    return &m_paramSets.at(key);
}

void SymbolIdMgr::setParamSet(const ParamSetKey& key, ParamSet params) {
    preTouchAppInfo();
    m_paramSets[key] = std::move(params);
}

}  // namespace brelm
