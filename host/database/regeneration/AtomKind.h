// The kinds of atom: which piece of an element an atom stands for. An atom's index is -1 unless its line says
// otherwise.
#pragma once

namespace brelm {

enum class AtomKind {
    none = 0,

    // Any element
    element = 1,      ///< Changes whenever any atom of the element does. Its step finishes the element.
    appearance = 2,   ///< How the element is drawn.
    geomStep = 3,     ///< One geometry step; index: the step's id.
    parameter = 4,    ///< One parameter value; index: the parameter's id.
    content = 17,     ///< All that a simple element holds: settings, a control, a connection type.
    definition = 18,  ///< What a member is made from: its curve, type and offsets.

    // Levels, grids, planes, materials and units
    datumPlane = 20,              ///< Where a level, grid or reference plane lies.
    levelExtents = 158,           ///< The ends of a level.
    gridExtents = 288,            ///< The ends of a grid.
    gridHeights = 320,            ///< The height range of a grid.
    materialAppearance = 68,      ///< The colour of a material.
    materialPattern = 69,         ///< The fill patterns of a material.
    unitFormat = 500,             ///< The display units; index: the kind of quantity.
    linkTransform = 647,          ///< Where a linked model lies.
    linkContents = 650,           ///< What a linked model holds.
    sharedCoordinates = 2000,     ///< The project's place in the shared coordinates.
    sketchPlanePosition = 2001,   ///< Where a sketch plane lies.
    sketchAbsorbedCurves = 2002,  ///< The curves that a sketch has taken over from its curve elements.

    // Curves and their ends
    curve = 12,                ///< The location curve.
    curveEnd = 13,             ///< One end of the location curve, as its join leaves it; index: the end.
    curveEndPoint = 14,        ///< The point that an end follows; index: the end.
    sketchCurve = 49,          ///< A curve element as a part of its sketch.
    endJoin = 55,              ///< Who meets at an end; index: the end.
    workPlane = 99,            ///< The plane that a member or truss lies on.
    endAttachment = 241,       ///< What an end is attached to; index: the end.
    endAttachmentPlace = 242,  ///< Where an end sits along the member that carries it; index: the end.
    endElevations = 291,       ///< The heights of a beam's ends above its reference level.
    curveSupport = 418,        ///< The support that a sketch curve is associated with.
    memberEnd = 771,           ///< One end of a framing member; index: the end.
    insertionCurve = 1106,     ///< The location curve after justification and extension.

    // Families and instances
    origin = 6,                  ///< The insertion point.
    verticalPosition = 28,       ///< The height of an instance that stands on or hangs from another.
    position = 31,               ///< One coordinate of an instance's place; index: the axis, -1 for all.
    orientation = 32,            ///< The rotation about the insertion point.
    familyStyles = 116,          ///< The materials and styles that a family draws with.
    instanceParameter = 205,     ///< A family parameter of an instance; index: the parameter's id.
    instanceType = 225,          ///< The type of an instance, with its size.
    symbolDefinition = 315,      ///< A family type as other types refer to it.
    familyDefinition = 316,      ///< What a family holds; on an instance, the family that it now takes.
    drivenInstanceType = 402,    ///< The step that gives a driven instance the type its owner asks for.
    drivenInstance = 419,        ///< An instance that another element drives.
    solids = 578,                ///< The finished solids of a type or another element.
    referencePointHeight = 588,  ///< The height of an instance or reference point.
    referencePointPlace = 589,   ///< The place of an instance or reference point.
    columnEndGeometry = 620,     ///< The cut of a slanted column's end; index: the end.
    placement = 746,             ///< The transform and extent of an instance.
    pointHost = 774,             ///< What a reference point is hosted on.
    computedSymbol = 962,        ///< The type as evaluated with an instance's own parameters.
    referencedTypes = 963,       ///< The types that draw the faces to which a member's end references run.
    sectionAnalysis = 1343,      ///< The step that recognises a type's cross-section.

    // Structural settings
    boundaryConditionSymbol = 420,  ///< Index: the kind of boundary condition, -1 for all.
    analyticalEndsDisplay = 834,
    analyticalNodesDisplay = 869,
    loadsDisplay = 1538,
    boundarySetback = 1599,

    // Beam ends; index: the end
    endExtended = 541,
    endSymbolicExtended = 542,
    endMiterLocked = 543,
    endMiterLockStep = 544,
    endExtensionStep = 558,

    // Tags and span symbols
    spanSymbolType = 244,  ///< The step that follows the hidden instance's computed symbol.
    spanSymbolFit = 245,   ///< The step that fits the symbol into its host.
    tagOrientation = 246,
    tagPosition = 247,
    beamSystemTagType = 336,  ///< The step that follows the hidden instance's computed symbol.
    beamSystemTagFit = 337,   ///< The step that fits the tag; with index 1, the one that lists the system's beams.
    spanSymbolPlacement = 364,

    // Views
    viewTextAttributes = 58,  ///< Index: which attributes, -1 for all.
    scheduleLayout = 350,     ///< The step that rebuilds a graphical column schedule.
    viewPhasing = 462,

    // Attachment to grids
    attachment = 287,                  ///< One attachment of an element; index: the attachment.
    gridReference = 293,               ///< One grid of a vertical attachment; index: the reference.
    gridAttachmentCheck = 564,         ///< The step that matches the attachment to the location mark.
    endGridAttachment = 612,           ///< The attachment of a slanted column's end; index: the end.
    baseGridReference = 613,           ///< One grid of a slanted column's base; index: the reference.
    topGridReference = 614,            ///< One grid of a slanted column's top; index: the reference.
    curveDrivenGridAttachment = 1104,  ///< The attachment of a curve-driven vertical column; index: the attachment.

    // The grid and column tracker
    gridTrackerUpdates = 552,   ///< Elements whose grid references changed wait for their own steps.
    gridTrackingSet = 553,      ///< A change set grew; index: the set. With -1, the step that fills the sets.
    gridTrackingClear = 554,    ///< The step that empties a change set; index: the set.
    gridIntersections = 555,    ///< The step that renews the grid intersections.
    gridTrackedElements = 556,  ///< The step that finds the grids of changed elements.
    gridTrackerEndOfTransaction = 560,
    gridTrackerKick = 561,       ///< On any element: the tracker is to treat it as changed.
    gridTrackAllElements = 573,  ///< The step that queues every tracked element.

    // Analytical models and autofix
    analyticalGeometry = 326,  ///< Index -1: the base geometry; 1: the adjusted geometry.
    autofix = 412,             ///< An element's autofix step; index 0 in plan, 1 in height.
    autofixLeaders = 413,      ///< The step that finds the leaders of changed elements.
    autofixPropagation = 414,  ///< The set tracker is to hand out autofix steps.
    autofixRequest = 423,      ///< The element asks for its autofix step; index 0 in plan, 1 in height.
    hardPointsRequest = 463,   ///< The set tracker is to hand out hard-point searches.
    hardPoints = 464,          ///< The step that finds whose hard points changed.
    findHardPoints = 465,      ///< A member's hard-point search.
    autofixRedoCompletely = 531,
    chainRef = 536,  ///< An element's place in its chain; index: the item.
    rigidLinks = 756,
    analyticalTessellation = 767,  ///< The segments that stand for a curved analytical member.
    analyticalRigidLink = 768,     ///< The rigid link of one analytical member.
    analyticalBehaviour = 876,     ///< A model's analyze-as value or release types.
    hardPointsParameter = 916,     ///< The step that follows the hard-points switch.
    analyticalCheckRequest = 919,  ///< The model is to be examined again; index: the work list.
    chainsUpdated = 1198,          ///< Chains wait for the chain update.
    chainUpdate = 1199,            ///< The step that updates the waiting chains.

    // The analytical trackers
    octreeUpdate = 375,
    supportNeighbors = 376,
    supportUpdate = 400,
    consistencyUpdate = 503,
    supportCheck = 507,
    workListSet = 532,                 ///< A work list grew; index: the list. With 0, the step that fills the lists.
    workListClear = 533,               ///< A work list lost ids, and the step that empties it; index: the list.
    analyticalEndOfTransaction = 534,  ///< Index 0 on entering, 1 on leaving.
    analyticalOutOfDate = 535,
    supplementalSet = 537,    ///< A supplemental set grew, and the step that hands it on; index: the work list.
    supplementalClear = 538,  ///< The step that empties a supplemental set; index: the work list.

    // Reactions
    reactions = 331,
    reactionsRequest = 332,
    significantParameters = 333,
    significantParametersRequest = 334,

    // Connectors and hubs
    connectorsAdded = 850,  ///< An element with connectors is new.
    hubTracking = 851,      ///< The step that collects the elements whose connectors changed.
    hubMatching = 852,      ///< The step that pairs them with their neighbours.
    hubModificationRequest = 864,
    hubModificationsDone = 884,
    hubHosting = 893,
    hubModification = 914,  ///< The step that gives a hub a new host.
    connectorsMoved = 960,

    // Beam systems
    beamSystemBeams = 238,    ///< The step that adds and deletes the system's beams.
    heldBeamPosition = 239,   ///< The step that places a held beam.
    heldBeamElevation = 256,  ///< The step that gives a held beam the system's elevation.
    beamSystemWidthCheck = 440,
    heldBeamList = 998,
    beamSystemMirror = 1327,
    heldBeamRecords = 1476,

    // Trusses
    trussEndsCheck = 113,
    trussWallJoinCheck = 117,
    trussRefLevelHeight = 296,
    trussFreeEnd = 369,  ///< Ties a free end to what it is joined to; index: the end.
    trussMember = 448,   ///< The step by which a truss places one member.
    trussTypeInfos = 449,
    systemMembers = 460,  ///< The step that adds and deletes an element system's members.
    trussChord = 461,     ///< The step that creates or removes a chord; index 1 top, 2 bottom.
    trussType = 475,
    trussUnpinnedMembers = 482,
    trussBearingJustification = 484,
    trussBearingOffset = 485,
    trussProfile = 486,
    trussUnjoinEnds = 576,
    trussAttachedEnd = 1177,  ///< The step that keeps an end on its column; index: the end.

    // Steel elements
    steelProxyShape = 60,
    steelBeamState = 1369,
    steelTransform = 1370,
    steelGraphics = 1371,
    steelHardChange = 1372,
    steelGraphicsStyle = 1424,
    steelMarks = 1584,

    // Steel connections
    connectionChanged = 1268,
    connectionInputs = 1296,  ///< The set or order of the input members.
    connectionValidateType = 1297,
    connectionElementsChanged = 1313,
    connectionSettingsChanged = 1315,
    connectionTemplate = 1353,  ///< The template of a custom connection type.
    connectionUpdated = 1354,
    connectionPoints = 1415,
};

}  // namespace brelm
