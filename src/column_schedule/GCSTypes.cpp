/*
 * Binds the stored fields of the text settings and of the intersection ranges to their persistent
 * classes, and turns a kind of text into its printable name.
 */
#include "column_schedule/GCSTypes.h"

namespace trabeon {

const PersistentClass<GCSTextInfo> GCSTextInfo::kClass{"GCSTextInfo",
                                                       Version{1},
                                                       {
                                                           field("m_height", &GCSTextInfo::m_height),
                                                           field("m_bold", &GCSTextInfo::m_bold),
                                                           field("m_italic", &GCSTextInfo::m_italic),
                                                           field("m_underline", &GCSTextInfo::m_underline),
                                                       }};

const PersistentClass<FirstSecondInt> FirstSecondInt::kClass{"FirstSecondInt",
                                                             Version{1},
                                                             {
                                                                 field("first", &FirstSecondInt::first),
                                                                 field("second", &FirstSecondInt::second),
                                                             }};

const char* getGCSAttrIdxName(int index) {
    // The names stand in the order of the GCSAttrIdx values, because the value itself is the index
    // into this table.
    constexpr const char* kNames[] = {"GCSTitleAttr", "GCSLevelAttr", "GCSLocationAttr", "GCSAttrCount"};
    // The upper bound is inclusive because the count value has a name as well: 3 gives
    // "GCSAttrCount", while -1 and 4 give null.
    return index >= 0 && index <= GCSAttrCount ? kNames[index] : nullptr;
}

}  // namespace trabeon
