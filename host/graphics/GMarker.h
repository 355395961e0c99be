// The base of the nodes that stand at one point of the model and can be clicked to run a command: text, icons and
// arrows.
#pragma once

#include "geometry/GNode.h"
#include "graphics/CoreId.h"

namespace brelm {

class GMarker : public GNode {
public:
    static const PersistentClass<GMarker, GNode> kClass;

    const XYZ& getPosition() const { return m_position; }
    void setPosition(const XYZ& position) { m_position = position; }
    CoreId getControlCommand() const { return m_controlCommand; }
    void setControlCommand(CoreId command) { m_controlCommand = command; }

    void transform(const Trf& trf) override { m_position = trf.transformPoint(m_position); }
    /// What has its size on the screen takes up only its position in the model.
    Outline computeOutline(const Trf& trf) const override;

protected:
    GMarker(const XYZ& position, CoreId command) : m_position(position), m_controlCommand(command) {}

private:
    XYZ m_position;
    CoreId m_controlCommand;
};

/// The commands, each once and in the order of drawing, that clicks on these graphics can run.
Arr<CoreId> findControlCommands(const GNode& root);

}  // namespace brelm
