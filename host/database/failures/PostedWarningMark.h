// The mark that an element with warnings shows in its graphics. Clicking it runs the command that lists the element's
// warnings.
#pragma once

#include "foundation/ElementId.h"
#include "geometry/XYZ.h"
#include "graphics/CoreId.h"

namespace brelm {

class GGroup;

class PostedWarningMark {
public:
    PostedWarningMark(ElementId elementId, CoreId command, const XYZ& position)
        : m_elementId(elementId), m_command(command), m_position(position) {}

    ElementId getElementId() const { return m_elementId; }
    /// Adds the mark, an icon of fixed size on the screen at the position.
    void generateGRep(GGroup& group) const;

private:
    ElementId m_elementId;
    CoreId m_command;
    XYZ m_position;
};

}  // namespace brelm
