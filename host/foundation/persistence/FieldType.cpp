/*
 * Compiles makeFieldType once for the commonest saved field types. Each line pairs with an extern
 * template declaration in the header, which tells other sources not to instantiate it; a
 * declaration without its partner here can fail to link.
 */
#include "foundation/persistence/FieldType.h"

namespace brelm::fields {

template FieldType makeFieldType<bool, true>();
template FieldType makeFieldType<int, true>();
template FieldType makeFieldType<double, true>();
template FieldType makeFieldType<AString, true>();
template FieldType makeFieldType<ElementId, true>();
template FieldType makeFieldType<GUIDvalue, true>();
template FieldType makeFieldType<IdSet, true>();
template FieldType makeFieldType<Arr<ElementId>, true>();
template FieldType makeFieldType<Arr<int>, true>();
template FieldType makeFieldType<Arr<double>, true>();
template FieldType makeFieldType<Map<ElementId, ElementId>, true>();

}  // namespace brelm::fields
