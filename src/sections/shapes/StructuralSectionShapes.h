// The thirty-two specific section shapes, which a user chooses for a family. Each derives from the general class or the
// root whose outline it has, and gives that outline its own dimensions; the fifteen properties are kept by the host's
// base.
//
// The specific classes take the fifteen values.
#pragma once

#include "sections/shapes/StructuralSectionGeneralShapes.h"

namespace trabeon {

// Gives a section object its concrete type: the outline base it builds on, the extra dimensions it
// carries and the StructuralSectionShape value it reports. Callers go through the long public
// constructor, while PersistentClass, as a friend, can reach the protected default constructor,
// which leaves a class's own fields at 0. Two private overrides tie each class to
// StructuralSection: one makes a copy of the exact type, the other names the shape. A new shape
// needs the whole set together: base, kClass, a friend line with the same two arguments, both
// overrides and an enum value.
class StructuralSectionCParallelFlange : public StructuralSectionGeneralU {
public:
    // Declared without inline or an initializer, so one source file has to define it, or uses of
    // it fail at link time. The template arguments are the class itself and its direct base; if
    // the base in the class head changes, this line and the friend line must change with it.
    static const PersistentClass<StructuralSectionCParallelFlange, StructuralSectionGeneralU> kClass;

    // Takes 27 doubles, so the compiler can't notice two that are swapped. The list runs in
    // blocks: five outline sizes, two centroid values and the axis angle, then fourteen properties
    // from sectionArea (the 9th) to shearAreaWeakAxis (the 22nd), then five detail values starting
    // with clearWebHeight (the 23rd). The other constructors keep those fourteen in the same
    // order; what stands before and after them varies.
    StructuralSectionCParallelFlange(double width, double height, double flangeThickness, double webThickness,
                                     double webFillet, double centroidHorizontal, double centroidVertical,
                                     double principalAxesAngle, double sectionArea, double perimeter,
                                     double nominalWeight, double momentOfInertiaStrongAxis,
                                     double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                     double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                     double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                     double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
                                     double shearAreaWeakAxis, double clearWebHeight, double flangeToeOfFillet,
                                     double webToeOfFillet, double boltSpacing, double boltDiameter);
    // copyImpl_ relies on this constructor. Declaring it also has two effects in the language: no
    // default constructor is supplied unasked, which is why one is declared further down, and no
    // move constructor is generated, so a move copies the doubles.
    StructuralSectionCParallelFlange(const StructuralSectionCParallelFlange&) = default;

    double getBoltDiameter() const { return m_boltDiameter; }
    // Stores the value as given and touches nothing else. Section properties such as area or
    // moments of inertia, handed over at construction, are not worked out again, so a caller that
    // changes a dimension has to bring any dependent value up to date itself.
    void setBoltDiameter(double value) { m_boltDiameter = value; }
    double getBoltSpacing() const { return m_boltSpacing; }
    void setBoltSpacing(double value) { m_boltSpacing = value; }
    double getClearWebHeight() const { return m_clearWebHeight; }
    void setClearWebHeight(double value) { m_clearWebHeight = value; }

protected:
    // Protected, so that ordinary callers must supply the full list of values. It leaves the three
    // fields at 0 through their initializers until something sets them.
    StructuralSectionCParallelFlange() = default;

private:
    // Gives PersistentClass access to the protected default constructor and to the private
    // members. The arguments have to match those of kClass exactly, because another instantiation
    // of the template would be a different class without this access.
    friend class PersistentClass<StructuralSectionCParallelFlange, StructuralSectionGeneralU>;

    // Runs the copy constructor on *this, whose static type here is this class, so the three bolt
    // and web fields go into the copy along with the base part. The new object goes straight into
    // an Owner typed on the root, which leaves no raw pointer behind. A class derived from this
    // one would need its own override, or its copies would be cut down to this type.
    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionCParallelFlange(*this));
    }
    // Answers with a constant, not a stored field, so the shape of an object can't change during
    // its life and survives copying without any extra work.
    StructuralSectionShape getStructuralSectionShape_() const override {
        return StructuralSectionShape::CParallelFlange;
    }

    // The three values this class adds to its base. Of the five trailing constructor arguments,
    // flangeToeOfFillet and webToeOfFillet have no field at this level. The initializers matter
    // for the default constructor, without which the doubles would hold indeterminate values.
    double m_boltDiameter = 0;
    double m_boltSpacing = 0;
    double m_clearWebHeight = 0;
};

// Adds no data of its own to StructuralSectionGeneralC: the class exists for its concrete type,
// its constructor and its shape value. It shares that base with the variant with lips, so code
// that tells the two apart must use the shape value or the concrete type, not the base.
class StructuralSectionCProfile : public StructuralSectionGeneralC {
public:
    // Names StructuralSectionGeneralC as the base, the same one as CProfileWithLips. The first
    // argument is what makes this a separate descriptor type.
    static const PersistentClass<StructuralSectionCProfile, StructuralSectionGeneralC> kClass;

    // Twenty-two values. Nominal wall thickness comes before design thickness, as the 3rd and 4th
    // arguments, and innerFillet is the 5th. Both thicknesses are plain doubles, so swapping them
    // compiles and gives an object with the two exchanged.
    StructuralSectionCProfile(double width, double height, double wallNominalThickness, double wallDesignThickness,
                              double innerFillet, double centroidHorizontal, double centroidVertical,
                              double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
                              double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
                              double elasticModulusStrongAxis, double elasticModulusWeakAxis,
                              double plasticModulusStrongAxis, double plasticModulusWeakAxis,
                              double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
                              double shearAreaStrongAxis, double shearAreaWeakAxis);
    StructuralSectionCProfile(const StructuralSectionCProfile&) = default;

protected:
    StructuralSectionCProfile() = default;

private:
    friend class PersistentClass<StructuralSectionCProfile, StructuralSectionGeneralC>;

    // Although the class has no fields, the override is still needed: it is what makes the copy a
    // StructuralSectionCProfile, with this class's shape value, and not an object of some other
    // type in the hierarchy.
    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionCProfile(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override { return StructuralSectionShape::CProfile; }
};

// Builds on StructuralSectionGeneralCEx, unlike the plain profile and the one with lips, which
// build on StructuralSectionGeneralC. Code written against StructuralSectionGeneralC is therefore
// tied to a different base from this shape's unless the two bases are themselves related. The
// class keeps no field of its own for the lip or the fold.
class StructuralSectionCProfileWithFold : public StructuralSectionGeneralCEx {
public:
    // The second argument is StructuralSectionGeneralCEx and must stay so while the class head
    // names it. Copying this line from one of the two neighbouring C profiles would bring in the
    // wrong base.
    static const PersistentClass<StructuralSectionCProfileWithFold, StructuralSectionGeneralCEx> kClass;

    // Twenty-four values: the 22 of the plain C profile in the same order, then lipLength and
    // foldLength. Mind the order of the last two, since SigmaProfileWithFold takes its fold value
    // before its lip length.
    StructuralSectionCProfileWithFold(double width, double height, double wallNominalThickness,
                                      double wallDesignThickness, double innerFillet, double centroidHorizontal,
                                      double centroidVertical, double principalAxesAngle, double sectionArea,
                                      double perimeter, double nominalWeight, double momentOfInertiaStrongAxis,
                                      double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                      double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                      double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                      double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
                                      double shearAreaWeakAxis, double lipLength, double foldLength);
    StructuralSectionCProfileWithFold(const StructuralSectionCProfileWithFold&) = default;

protected:
    // Lets an object come into being without the 24 values. There are no fields here to
    // initialize, so its starting state is whatever the default constructor of
    // StructuralSectionGeneralCEx sets up.
    StructuralSectionCProfileWithFold() = default;

private:
    friend class PersistentClass<StructuralSectionCProfileWithFold, StructuralSectionGeneralCEx>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionCProfileWithFold(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override {
        return StructuralSectionShape::CProfileWithFold;
    }
};

// Stands between the plain C profile and the one with a fold: it has the base of the first and the
// lipLength argument of the second. It has no field or accessor for the lip at this level, in
// contrast to the sigma shapes, which store their lip length themselves.
class StructuralSectionCProfileWithLips : public StructuralSectionGeneralC {
public:
    static const PersistentClass<StructuralSectionCProfileWithLips, StructuralSectionGeneralC> kClass;

    // Twenty-three values, the plain profile's 22 plus lipLength at the end. LProfileWithLips
    // takes an identical list, so arguments prepared for one also compile for the other; the class
    // named in the call alone decides the shape.
    StructuralSectionCProfileWithLips(double width, double height, double wallNominalThickness,
                                      double wallDesignThickness, double innerFillet, double centroidHorizontal,
                                      double centroidVertical, double principalAxesAngle, double sectionArea,
                                      double perimeter, double nominalWeight, double momentOfInertiaStrongAxis,
                                      double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                      double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                      double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                      double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
                                      double shearAreaWeakAxis, double lipLength);
    StructuralSectionCProfileWithLips(const StructuralSectionCProfileWithLips&) = default;

protected:
    StructuralSectionCProfileWithLips() = default;

private:
    friend class PersistentClass<StructuralSectionCProfileWithLips, StructuralSectionGeneralC>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionCProfileWithLips(*this));
    }
    // Differs from the plain C profile in this value, and callers that switch on the shape depend
    // on that. Returning CProfile here would make a lipped section pass for a plain one even
    // though its C++ type is right.
    StructuralSectionShape getStructuralSectionShape_() const override {
        return StructuralSectionShape::CProfileWithLips;
    }
};

// Shares StructuralSectionGeneralU with the parallel flange channel and has the same three fields,
// but repeats them instead of inheriting them. A change to bolt or web handling in one of the two
// classes doesn't reach the other and has to be made twice.
class StructuralSectionCSlopedFlange : public StructuralSectionGeneralU {
public:
    static const PersistentClass<StructuralSectionCSlopedFlange, StructuralSectionGeneralU> kClass;

    // Twenty-nine values. Compared with the parallel flange list, flangeThicknessLocation is added
    // after flangeThickness, flangeFillet after webFillet and slopedFlangeAngle at the end, while
    // flangeToeOfFillet is dropped: 27 + 3 - 1 = 29. The two insertions near the front push
    // sectionArea from the 9th place to the 11th.
    StructuralSectionCSlopedFlange(double width, double height, double flangeThickness, double flangeThicknessLocation,
                                   double webThickness, double webFillet, double flangeFillet,
                                   double centroidHorizontal, double centroidVertical, double principalAxesAngle,
                                   double sectionArea, double perimeter, double nominalWeight,
                                   double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
                                   double elasticModulusStrongAxis, double elasticModulusWeakAxis,
                                   double plasticModulusStrongAxis, double plasticModulusWeakAxis,
                                   double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
                                   double shearAreaStrongAxis, double shearAreaWeakAxis, double clearWebHeight,
                                   double webToeOfFillet, double boltSpacing, double boltDiameter,
                                   double slopedFlangeAngle);
    StructuralSectionCSlopedFlange(const StructuralSectionCSlopedFlange&) = default;

    double getBoltDiameter() const { return m_boltDiameter; }
    void setBoltDiameter(double value) { m_boltDiameter = value; }
    double getBoltSpacing() const { return m_boltSpacing; }
    void setBoltSpacing(double value) { m_boltSpacing = value; }
    double getClearWebHeight() const { return m_clearWebHeight; }
    void setClearWebHeight(double value) { m_clearWebHeight = value; }

protected:
    // Leaves the bolt and clear web fields at 0. Zero here means that nothing has been set yet;
    // the class has no separate flag that would tell this from a zero stored on purpose.
    StructuralSectionCSlopedFlange() = default;

private:
    friend class PersistentClass<StructuralSectionCSlopedFlange, StructuralSectionGeneralU>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionCSlopedFlange(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override { return StructuralSectionShape::CSlopedFlange; }

    // Kept in alphabetical order, whereas the constructor takes clearWebHeight first, then
    // boltSpacing and boltDiameter. Go by name, not by position, when matching arguments to
    // fields.
    double m_boltDiameter = 0;
    double m_boltSpacing = 0;
    double m_clearWebHeight = 0;
};

// Derives straight from StructuralSectionRectangular and adds the two cantilever sizes that the
// plain concrete rectangle lacks. Width and height go in the same way as for a rectangle. Nothing
// here relates the cantilever sizes to them, so a consistent set is up to the caller.
class StructuralSectionConcreteCross : public StructuralSectionRectangular {
public:
    static const PersistentClass<StructuralSectionConcreteCross, StructuralSectionRectangular> kClass;

    // Twenty-one values: width and height, the two centroid values and the angle, the fourteen
    // properties starting at the 6th place, then the cantilever pair. In that pair length precedes
    // height, the reverse of the width and height order at the front only in name, so check each
    // argument by its parameter name.
    StructuralSectionConcreteCross(double width, double height, double centroidHorizontal, double centroidVertical,
                                   double principalAxesAngle, double sectionArea, double perimeter,
                                   double nominalWeight, double momentOfInertiaStrongAxis,
                                   double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                   double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                   double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                   double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
                                   double shearAreaWeakAxis, double cantileverLength, double cantileverHeight);
    StructuralSectionConcreteCross(const StructuralSectionConcreteCross&) = default;

    double getCantileverHeight() const { return m_cantileverHeight; }
    // Independent of the length: setting one of the pair leaves the other as it was. Between two
    // calls that change both, the object holds one new and one old value.
    void setCantileverHeight(double value) { m_cantileverHeight = value; }
    double getCantileverLength() const { return m_cantileverLength; }
    void setCantileverLength(double value) { m_cantileverLength = value; }

protected:
    StructuralSectionConcreteCross() = default;

private:
    friend class PersistentClass<StructuralSectionConcreteCross, StructuralSectionRectangular>;

    // Carries both cantilever sizes over to the copy. A field added to this class later is copied
    // too, without a change here, because the copy constructor is defaulted and works member by
    // member.
    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionConcreteCross(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override { return StructuralSectionShape::ConcreteCross; }

    double m_cantileverHeight = 0;
    double m_cantileverLength = 0;
};

// The concrete rectangle without any extra sizes. Its constructor list and its base are the same
// as those of StructuralSectionUserDefined, which leaves the concrete type and the shape value as
// the things that distinguish the two at this level.
class StructuralSectionConcreteRectangle : public StructuralSectionRectangular {
public:
    static const PersistentClass<StructuralSectionConcreteRectangle, StructuralSectionRectangular> kClass;

    // Nineteen values, the shortest list for a section with width and height: 2 sizes, 2 centroid
    // values, 1 angle and 14 properties. ConcreteCross, ConcreteT and ConcreteRectangleCut take
    // these same 19 first and put their own sizes after them.
    StructuralSectionConcreteRectangle(double width, double height, double centroidHorizontal, double centroidVertical,
                                       double principalAxesAngle, double sectionArea, double perimeter,
                                       double nominalWeight, double momentOfInertiaStrongAxis,
                                       double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                       double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                       double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                       double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
                                       double shearAreaWeakAxis);
    StructuralSectionConcreteRectangle(const StructuralSectionConcreteRectangle&) = default;

protected:
    StructuralSectionConcreteRectangle() = default;

private:
    // Without this line the template could not use the protected constructor. Friendship is not
    // inherited in C++, so a friend declaration in StructuralSectionRectangular would not open
    // this class, and each shape has to repeat its own.
    friend class PersistentClass<StructuralSectionConcreteRectangle, StructuralSectionRectangular>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionConcreteRectangle(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override {
        return StructuralSectionShape::ConcreteRectangle;
    }
};

// A rectangle with two cuts, one named for the top and one for the bottom, each given by a width
// and a height. The four sizes are independent numbers: the class doesn't compare them with each
// other or with the width and height of the section.
class StructuralSectionConcreteRectangleCut : public StructuralSectionRectangular {
public:
    static const PersistentClass<StructuralSectionConcreteRectangleCut, StructuralSectionRectangular> kClass;

    // Twenty-three values, the 19 of the plain concrete rectangle followed by the top pair and
    // then the bottom pair, width before height in both. For example, cuts of 100 by 50 at the top
    // and 80 by 40 at the bottom end the list with 100, 50, 80, 40.
    StructuralSectionConcreteRectangleCut(double width, double height, double centroidHorizontal,
                                          double centroidVertical, double principalAxesAngle, double sectionArea,
                                          double perimeter, double nominalWeight, double momentOfInertiaStrongAxis,
                                          double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                          double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                          double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                          double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
                                          double shearAreaWeakAxis, double topCutWidth, double topCutHeight,
                                          double bottomCutWidth, double bottomCutHeight);
    StructuralSectionConcreteRectangleCut(const StructuralSectionConcreteRectangleCut&) = default;

    double getBottomCutHeight() const { return m_bottomCutHeight; }
    // Changes one number of four. Moving a cut to new sizes takes two calls, and the properties
    // given at construction stay as they were after both.
    void setBottomCutHeight(double value) { m_bottomCutHeight = value; }
    double getBottomCutWidth() const { return m_bottomCutWidth; }
    void setBottomCutWidth(double value) { m_bottomCutWidth = value; }
    double getTopCutHeight() const { return m_topCutHeight; }
    void setTopCutHeight(double value) { m_topCutHeight = value; }
    double getTopCutWidth() const { return m_topCutWidth; }
    void setTopCutWidth(double value) { m_topCutWidth = value; }

protected:
    StructuralSectionConcreteRectangleCut() = default;

private:
    friend class PersistentClass<StructuralSectionConcreteRectangleCut, StructuralSectionRectangular>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionConcreteRectangleCut(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override {
        return StructuralSectionShape::ConcreteRectangleCut;
    }

    // Stored as bottom height, bottom width, top height, top width, which is the reverse of the
    // constructor's order. Someone writing positional code over these fields would mix up the
    // cuts, so match them by name.
    double m_bottomCutHeight = 0;
    double m_bottomCutWidth = 0;
    double m_topCutHeight = 0;
    double m_topCutWidth = 0;
};

// Based on StructuralSectionRound, not on the rectangular root, and so described by one diameter
// in place of a width and a height. It has the same constructor list as the round bar but another
// base, so it is not a StructuralSectionGeneralS as the bar is.
class StructuralSectionConcreteRound : public StructuralSectionRound {
public:
    static const PersistentClass<StructuralSectionConcreteRound, StructuralSectionRound> kClass;

    // Eighteen values, one fewer than for the concrete rectangle because one diameter replaces two
    // sizes. That moves the rest of the list up by one: sectionArea is the 5th argument here and
    // the 6th there.
    StructuralSectionConcreteRound(double diameter, double centroidHorizontal, double centroidVertical,
                                   double principalAxesAngle, double sectionArea, double perimeter,
                                   double nominalWeight, double momentOfInertiaStrongAxis,
                                   double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                   double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                   double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                   double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
                                   double shearAreaWeakAxis);
    StructuralSectionConcreteRound(const StructuralSectionConcreteRound&) = default;

protected:
    StructuralSectionConcreteRound() = default;

private:
    friend class PersistentClass<StructuralSectionConcreteRound, StructuralSectionRound>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionConcreteRound(*this));
    }
    // With an equal parameter list on RoundBar, this constant keeps a concrete round section
    // distinguishable for code that looks at the shape alone.
    StructuralSectionShape getStructuralSectionShape_() const override { return StructuralSectionShape::ConcreteRound; }
};

// Has the same base, fields and parameter list as ConcreteCross. The two differ in type and shape
// value, so the meaning of the cantilever sizes depends on which of the two classes holds them,
// and a change to the pair usually has to be made in both.
class StructuralSectionConcreteT : public StructuralSectionRectangular {
public:
    static const PersistentClass<StructuralSectionConcreteT, StructuralSectionRectangular> kClass;

    // Takes the same 21 values in the same order as ConcreteCross, with cantileverLength as the
    // 20th and cantileverHeight as the 21st. Arguments meant for a cross compile here without
    // complaint and give a T.
    StructuralSectionConcreteT(double width, double height, double centroidHorizontal, double centroidVertical,
                               double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
                               double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
                               double elasticModulusStrongAxis, double elasticModulusWeakAxis,
                               double plasticModulusStrongAxis, double plasticModulusWeakAxis,
                               double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
                               double shearAreaStrongAxis, double shearAreaWeakAxis, double cantileverLength,
                               double cantileverHeight);
    StructuralSectionConcreteT(const StructuralSectionConcreteT&) = default;

    double getCantileverHeight() const { return m_cantileverHeight; }
    void setCantileverHeight(double value) { m_cantileverHeight = value; }
    double getCantileverLength() const { return m_cantileverLength; }
    void setCantileverLength(double value) { m_cantileverLength = value; }

protected:
    StructuralSectionConcreteT() = default;

private:
    friend class PersistentClass<StructuralSectionConcreteT, StructuralSectionRectangular>;

    // Names StructuralSectionConcreteT in the new expression. That name has to be this class: with
    // ConcreteCross there, the line would not compile, as neither class converts to the other.
    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionConcreteT(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override { return StructuralSectionShape::ConcreteT; }

    double m_cantileverHeight = 0;
    double m_cantileverLength = 0;
};

// Counterpart of the parallel flange channel on StructuralSectionGeneralI: the same 27 arguments
// and the same three fields, but a different base. The wide flange shape, by contrast, does not
// share this base, so a test for StructuralSectionGeneralI finds this class and ISlopedFlange
// among the shapes here but not IWideFlange.
class StructuralSectionIParallelFlange : public StructuralSectionGeneralI {
public:
    static const PersistentClass<StructuralSectionIParallelFlange, StructuralSectionGeneralI> kClass;

    // Detail values occupy the places from 23 to 27: clearWebHeight, flangeToeOfFillet,
    // webToeOfFillet, boltSpacing and boltDiameter. The two toe values sit between the clear web
    // height and the bolt data, so leaving one out shifts the bolt values, though the wrong count
    // then fails to compile.
    StructuralSectionIParallelFlange(double width, double height, double flangeThickness, double webThickness,
                                     double webFillet, double centroidHorizontal, double centroidVertical,
                                     double principalAxesAngle, double sectionArea, double perimeter,
                                     double nominalWeight, double momentOfInertiaStrongAxis,
                                     double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                     double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                     double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                     double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
                                     double shearAreaWeakAxis, double clearWebHeight, double flangeToeOfFillet,
                                     double webToeOfFillet, double boltSpacing, double boltDiameter);
    StructuralSectionIParallelFlange(const StructuralSectionIParallelFlange&) = default;

    double getBoltDiameter() const { return m_boltDiameter; }
    void setBoltDiameter(double value) { m_boltDiameter = value; }
    double getBoltSpacing() const { return m_boltSpacing; }
    void setBoltSpacing(double value) { m_boltSpacing = value; }
    double getClearWebHeight() const { return m_clearWebHeight; }
    void setClearWebHeight(double value) { m_clearWebHeight = value; }

protected:
    StructuralSectionIParallelFlange() = default;

private:
    friend class PersistentClass<StructuralSectionIParallelFlange, StructuralSectionGeneralI>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionIParallelFlange(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override {
        return StructuralSectionShape::IParallelFlange;
    }

    // Holds one bolt spacing, where IWideFlange holds three. The toe of fillet arguments have no
    // field in this class, while IWideFlange declares fields for both.
    double m_boltDiameter = 0;
    double m_boltSpacing = 0;
    double m_clearWebHeight = 0;
};

class StructuralSectionISlopedFlange : public StructuralSectionGeneralI {
public:
    static const PersistentClass<StructuralSectionISlopedFlange, StructuralSectionGeneralI> kClass;

    // Same 29 parameters in the same order as CSlopedFlange and ISplitSlopedFlange. IWideFlange
    // and LAngle also take 29 doubles, but with other meanings: the 4th is flangeThicknessLocation
    // here and webThickness in both of those. The number of arguments is therefore no proof that a
    // call suits the class.
    StructuralSectionISlopedFlange(double width, double height, double flangeThickness, double flangeThicknessLocation,
                                   double webThickness, double webFillet, double flangeFillet,
                                   double centroidHorizontal, double centroidVertical, double principalAxesAngle,
                                   double sectionArea, double perimeter, double nominalWeight,
                                   double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
                                   double elasticModulusStrongAxis, double elasticModulusWeakAxis,
                                   double plasticModulusStrongAxis, double plasticModulusWeakAxis,
                                   double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
                                   double shearAreaStrongAxis, double shearAreaWeakAxis, double clearWebHeight,
                                   double webToeOfFillet, double boltSpacing, double boltDiameter,
                                   double slopedFlangeAngle);
    StructuralSectionISlopedFlange(const StructuralSectionISlopedFlange&) = default;

    double getBoltDiameter() const { return m_boltDiameter; }
    // The bolt data are writable after construction, but flangeThicknessLocation and
    // slopedFlangeAngle have no setter in this class. Storing a diameter doesn't look at the
    // spacing, so the pair is consistent only if the caller keeps it so.
    void setBoltDiameter(double value) { m_boltDiameter = value; }
    double getBoltSpacing() const { return m_boltSpacing; }
    void setBoltSpacing(double value) { m_boltSpacing = value; }
    double getClearWebHeight() const { return m_clearWebHeight; }
    void setClearWebHeight(double value) { m_clearWebHeight = value; }

protected:
    StructuralSectionISlopedFlange() = default;

private:
    friend class PersistentClass<StructuralSectionISlopedFlange, StructuralSectionGeneralI>;

    // Copies the base part and the three fields in one step, so the result is independent of the
    // source: setting a bolt value on one of the two objects afterwards leaves the other
    // unchanged.
    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionISlopedFlange(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override { return StructuralSectionShape::ISlopedFlange; }

    double m_boltDiameter = 0;
    double m_boltSpacing = 0;
    double m_clearWebHeight = 0;
};

class StructuralSectionISplitParallelFlange : public StructuralSectionGeneralT {
public:
    static const PersistentClass<StructuralSectionISplitParallelFlange, StructuralSectionGeneralT> kClass;

    // The same 27 values as IParallelFlange, in the same order. The constructor parameters give no
    // hint whether height is that of the split piece or of the whole section, so callers need to
    // settle that before passing sizes from one class to the other.
    StructuralSectionISplitParallelFlange(double width, double height, double flangeThickness, double webThickness,
                                          double webFillet, double centroidHorizontal, double centroidVertical,
                                          double principalAxesAngle, double sectionArea, double perimeter,
                                          double nominalWeight, double momentOfInertiaStrongAxis,
                                          double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                          double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                          double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                          double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
                                          double shearAreaWeakAxis, double clearWebHeight, double flangeToeOfFillet,
                                          double webToeOfFillet, double boltSpacing, double boltDiameter);
    StructuralSectionISplitParallelFlange(const StructuralSectionISplitParallelFlange&) = default;

    double getBoltDiameter() const { return m_boltDiameter; }
    void setBoltDiameter(double value) { m_boltDiameter = value; }
    double getBoltSpacing() const { return m_boltSpacing; }
    void setBoltSpacing(double value) { m_boltSpacing = value; }
    double getClearWebHeight() const { return m_clearWebHeight; }
    void setClearWebHeight(double value) { m_clearWebHeight = value; }

protected:
    // Reachable from derived classes and from the befriended PersistentClass. An object made this
    // way reports the ISplitParallelFlange shape at once, even while its dimensions are still 0.
    StructuralSectionISplitParallelFlange() = default;

private:
    friend class PersistentClass<StructuralSectionISplitParallelFlange, StructuralSectionGeneralT>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionISplitParallelFlange(*this));
    }
    // A caller that handles split sections has to list this value and ISplitSlopedFlange
    // separately, because they are two enum values with no common one.
    StructuralSectionShape getStructuralSectionShape_() const override {
        return StructuralSectionShape::ISplitParallelFlange;
    }

    double m_boltDiameter = 0;
    double m_boltSpacing = 0;
    double m_clearWebHeight = 0;
};

class StructuralSectionISplitSlopedFlange : public StructuralSectionGeneralT {
public:
    static const PersistentClass<StructuralSectionISplitSlopedFlange, StructuralSectionGeneralT> kClass;

    // Twenty-nine values with clearWebHeight as the 25th, against the 23rd in the parallel split
    // shape. The list has one toe value, webToeOfFillet, where the parallel one has two, and it
    // closes with slopedFlangeAngle after the bolt values.
    StructuralSectionISplitSlopedFlange(double width, double height, double flangeThickness,
                                        double flangeThicknessLocation, double webThickness, double webFillet,
                                        double flangeFillet, double centroidHorizontal, double centroidVertical,
                                        double principalAxesAngle, double sectionArea, double perimeter,
                                        double nominalWeight, double momentOfInertiaStrongAxis,
                                        double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                        double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                        double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                        double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
                                        double shearAreaWeakAxis, double clearWebHeight, double webToeOfFillet,
                                        double boltSpacing, double boltDiameter, double slopedFlangeAngle);
    StructuralSectionISplitSlopedFlange(const StructuralSectionISplitSlopedFlange&) = default;

    double getBoltDiameter() const { return m_boltDiameter; }
    void setBoltDiameter(double value) { m_boltDiameter = value; }
    double getBoltSpacing() const { return m_boltSpacing; }
    void setBoltSpacing(double value) { m_boltSpacing = value; }
    double getClearWebHeight() const { return m_clearWebHeight; }
    void setClearWebHeight(double value) { m_clearWebHeight = value; }

protected:
    StructuralSectionISplitSlopedFlange() = default;

private:
    // The second argument is StructuralSectionGeneralT, in step with kClass and the class head. A
    // mismatch in this line alone would leave the actual descriptor type shut out of the protected
    // constructor.
    friend class PersistentClass<StructuralSectionISplitSlopedFlange, StructuralSectionGeneralT>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionISplitSlopedFlange(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override {
        return StructuralSectionShape::ISplitSlopedFlange;
    }

    // Zero before anything is set. The same three names occur in ISplitParallelFlange, yet the
    // fields are unrelated: neither class derives from the other, and both derive from
    // StructuralSectionGeneralT.
    double m_boltDiameter = 0;
    double m_boltSpacing = 0;
    double m_clearWebHeight = 0;
};

class StructuralSectionIWelded : public StructuralSectionRectangular {
public:
    static const PersistentClass<StructuralSectionIWelded, StructuralSectionRectangular> kClass;

    // Twenty-five values. Thickness precedes width for both flanges and precedes height for the
    // web, which is easy to get wrong right after width and height. For a top flange 300 wide and
    // 20 thick, a bottom flange 200 wide and 15 thick and a web 10 by 465, the places from 3 to 8
    // read 20, 300, 15, 200, 10, 465.
    StructuralSectionIWelded(double width, double height, double topFlangeThickness, double topFlangeWidth,
                             double bottomFlangeThickness, double bottomFlangeWidth, double webThickness,
                             double webHeight, double centroidHorizontal, double centroidVertical,
                             double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
                             double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
                             double elasticModulusStrongAxis, double elasticModulusWeakAxis,
                             double plasticModulusStrongAxis, double plasticModulusWeakAxis,
                             double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
                             double shearAreaStrongAxis, double shearAreaWeakAxis);
    StructuralSectionIWelded(const StructuralSectionIWelded&) = default;

    double getBottomFlangeThickness() const { return m_bottomFlangeThickness; }
    // Does not adjust the web height or the overall height. With flanges of 20 and 15 and a web of
    // 465, the parts add up to 500; raising the bottom flange to 25 makes that 510, while the
    // height given at construction stays until the caller changes it.
    void setBottomFlangeThickness(double value) { m_bottomFlangeThickness = value; }
    double getBottomFlangeWidth() const { return m_bottomFlangeWidth; }
    void setBottomFlangeWidth(double value) { m_bottomFlangeWidth = value; }
    double getTopFlangeThickness() const { return m_topFlangeThickness; }
    void setTopFlangeThickness(double value) { m_topFlangeThickness = value; }
    double getTopFlangeWidth() const { return m_topFlangeWidth; }
    void setTopFlangeWidth(double value) { m_topFlangeWidth = value; }
    double getWebHeight() const { return m_webHeight; }
    void setWebHeight(double value) { m_webHeight = value; }
    double getWebThickness() const { return m_webThickness; }
    void setWebThickness(double value) { m_webThickness = value; }

protected:
    // Leaves all six part sizes at 0, so an object made this way describes no flange and no web
    // until they are set.
    StructuralSectionIWelded() = default;

private:
    friend class PersistentClass<StructuralSectionIWelded, StructuralSectionRectangular>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionIWelded(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override { return StructuralSectionShape::IWelded; }

    // Every flange and web dimension of the welded shape lives here. The overall width and height
    // are not among these fields, as they are constructor arguments outside this group; the class
    // doesn't derive them from the parts or check them against the sum.
    double m_bottomFlangeThickness = 0;
    double m_bottomFlangeWidth = 0;
    double m_topFlangeThickness = 0;
    double m_topFlangeWidth = 0;
    double m_webHeight = 0;
    double m_webThickness = 0;
};

// Derives directly from StructuralSectionHotRolled and skips the more specific outline base used
// by IParallelFlange. It declares both toe of fillet values itself and has three bolt spacings
// instead of one, so it is no drop-in replacement for the parallel flange class.
class StructuralSectionIWideFlange : public StructuralSectionHotRolled {
public:
    static const PersistentClass<StructuralSectionIWideFlange, StructuralSectionHotRolled> kClass;

    // The first 25 of the 29 values match IParallelFlange up to webToeOfFillet. Then come four
    // bolt values: boltSpacing, boltSpacingTwoRows, boltSpacingBetweenRows and boltDiameter. The
    // diameter stays last in both lists, so the two extra spacings are inserted in front of it and
    // not appended.
    StructuralSectionIWideFlange(double width, double height, double flangeThickness, double webThickness,
                                 double webFillet, double centroidHorizontal, double centroidVertical,
                                 double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
                                 double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
                                 double elasticModulusStrongAxis, double elasticModulusWeakAxis,
                                 double plasticModulusStrongAxis, double plasticModulusWeakAxis,
                                 double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
                                 double shearAreaStrongAxis, double shearAreaWeakAxis, double clearWebHeight,
                                 double flangeToeOfFillet, double webToeOfFillet, double boltSpacing,
                                 double boltSpacingTwoRows, double boltSpacingBetweenRows, double boltDiameter);
    StructuralSectionIWideFlange(const StructuralSectionIWideFlange&) = default;

    double getBoltDiameter() const { return m_boltDiameter; }
    void setBoltDiameter(double value) { m_boltDiameter = value; }
    double getBoltSpacing() const { return m_boltSpacing; }
    void setBoltSpacing(double value) { m_boltSpacing = value; }
    double getBoltSpacingBetweenRows() const { return m_boltSpacingBetweenRows; }
    // Does not touch m_boltSpacing or m_boltSpacingTwoRows. The three spacings are separate
    // numbers, and the class has no field saying which of them applies, so a reader has to decide
    // that from the values or from its own context.
    void setBoltSpacingBetweenRows(double value) { m_boltSpacingBetweenRows = value; }
    double getBoltSpacingTwoRows() const { return m_boltSpacingTwoRows; }
    void setBoltSpacingTwoRows(double value) { m_boltSpacingTwoRows = value; }
    double getClearWebHeight() const { return m_clearWebHeight; }
    void setClearWebHeight(double value) { m_clearWebHeight = value; }
    double getFlangeToeOfFillet() const { return m_flangeToeOfFillet; }
    void setFlangeToeOfFillet(double value) { m_flangeToeOfFillet = value; }
    double getWebToeOfFillet() const { return m_webToeOfFillet; }
    void setWebToeOfFillet(double value) { m_webToeOfFillet = value; }

protected:
    StructuralSectionIWideFlange() = default;

private:
    friend class PersistentClass<StructuralSectionIWideFlange, StructuralSectionHotRolled>;

    // All seven fields go along, including the two toe values that are declared at this level. A
    // hand-written copy constructor would have to list them and would risk missing one; the
    // defaulted one can't.
    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionIWideFlange(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override { return StructuralSectionShape::IWideFlange; }

    // Seven fields for the seven trailing constructor arguments, so unlike in the parallel flange
    // shapes none of those arguments is without a field here. The order is alphabetical:
    // BetweenRows comes before TwoRows, while the constructor has them the other way round.
    double m_boltDiameter = 0;
    double m_boltSpacing = 0;
    double m_boltSpacingBetweenRows = 0;
    double m_boltSpacingTwoRows = 0;
    double m_clearWebHeight = 0;
    double m_flangeToeOfFillet = 0;
    double m_webToeOfFillet = 0;
};

// The rolled L section, on StructuralSectionGeneralW, whereas the cold formed LProfile classes use
// StructuralSectionGeneralLA. Its bolt data are given per leg, longer and shorter, so reading them
// properly requires knowing which leg is which; the class doesn't compare width and height to find
// out.
class StructuralSectionLAngle : public StructuralSectionGeneralW {
public:
    static const PersistentClass<StructuralSectionLAngle, StructuralSectionGeneralW> kClass;

    // Twenty-nine values, six of them sizes at the front, which puts sectionArea in the 10th
    // place. The tail gives two spacings for the longer flange, one for the shorter, then the two
    // diameters in the same longer, shorter order, and topWebFillet last. topWebFillet thus stands
    // far from webFillet and flangeFillet, the 5th and 6th.
    StructuralSectionLAngle(double width, double height, double flangeThickness, double webThickness, double webFillet,
                            double flangeFillet, double centroidHorizontal, double centroidVertical,
                            double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
                            double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
                            double elasticModulusStrongAxis, double elasticModulusWeakAxis,
                            double plasticModulusStrongAxis, double plasticModulusWeakAxis,
                            double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
                            double shearAreaStrongAxis, double shearAreaWeakAxis, double boltSpacing1LongerFlange,
                            double boltSpacing2LongerFlange, double boltSpacingShorterFlange,
                            double boltDiameterLongerFlange, double boltDiameterShorterFlange, double topWebFillet);
    StructuralSectionLAngle(const StructuralSectionLAngle&) = default;

    double getBoltDiameterLongerFlange() const { return m_boltDiameterLongerFlange; }
    void setBoltDiameterLongerFlange(double value) { m_boltDiameterLongerFlange = value; }
    double getBoltDiameterShorterFlange() const { return m_boltDiameterShorterFlange; }
    void setBoltDiameterShorterFlange(double value) { m_boltDiameterShorterFlange = value; }
    double getBoltSpacing1LongerFlange() const { return m_boltSpacing1LongerFlange; }
    // First of two spacings on the longer flange; the second has its own setter and isn't moved
    // along with it. The shorter flange has just one.
    void setBoltSpacing1LongerFlange(double value) { m_boltSpacing1LongerFlange = value; }
    double getBoltSpacing2LongerFlange() const { return m_boltSpacing2LongerFlange; }
    void setBoltSpacing2LongerFlange(double value) { m_boltSpacing2LongerFlange = value; }
    double getBoltSpacingShorterFlange() const { return m_boltSpacingShorterFlange; }
    void setBoltSpacingShorterFlange(double value) { m_boltSpacingShorterFlange = value; }

protected:
    StructuralSectionLAngle() = default;

private:
    friend class PersistentClass<StructuralSectionLAngle, StructuralSectionGeneralW>;

    // Keeps the longer and shorter values assigned as in the source. Nothing is sorted or swapped
    // while copying.
    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionLAngle(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override { return StructuralSectionShape::LAngle; }

    // Five bolt values, with longer and shorter taken from the caller as labelled. If later
    // changes to the section reverse which leg is longer, these fields don't follow and have to be
    // set anew.
    double m_boltDiameterLongerFlange = 0;
    double m_boltDiameterShorterFlange = 0;
    double m_boltSpacing1LongerFlange = 0;
    double m_boltSpacing2LongerFlange = 0;
    double m_boltSpacingShorterFlange = 0;
};

// Has the parameter list of the plain C profile but uses StructuralSectionGeneralLA as base. It
// holds no fields, so all its dimensions are handled above this level.
class StructuralSectionLProfile : public StructuralSectionGeneralLA {
public:
    static const PersistentClass<StructuralSectionLProfile, StructuralSectionGeneralLA> kClass;

    // Twenty-two values in the order of StructuralSectionCProfile: five sizes, three placement
    // values, fourteen properties. Data read from a table with that layout serve both classes,
    // provided the right class is chosen for each row.
    StructuralSectionLProfile(double width, double height, double wallNominalThickness, double wallDesignThickness,
                              double innerFillet, double centroidHorizontal, double centroidVertical,
                              double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
                              double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
                              double elasticModulusStrongAxis, double elasticModulusWeakAxis,
                              double plasticModulusStrongAxis, double plasticModulusWeakAxis,
                              double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
                              double shearAreaStrongAxis, double shearAreaWeakAxis);
    StructuralSectionLProfile(const StructuralSectionLProfile&) = default;

protected:
    // Must be declared because the copy constructor above suppresses the implicit one. Without it
    // PersistentClass would have no constructor without arguments to call on this class.
    StructuralSectionLProfile() = default;

private:
    friend class PersistentClass<StructuralSectionLProfile, StructuralSectionGeneralLA>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionLProfile(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override { return StructuralSectionShape::LProfile; }
};

// Adds a lip to the L profile by way of one extra constructor argument, not by deriving from
// StructuralSectionLProfile. The two are siblings, so a cast from this class to LProfile does not
// succeed, and code for both has to work through StructuralSectionGeneralLA.
class StructuralSectionLProfileWithLips : public StructuralSectionGeneralLA {
public:
    static const PersistentClass<StructuralSectionLProfileWithLips, StructuralSectionGeneralLA> kClass;

    // The 22 values of LProfile plus lipLength as the 23rd. Leaving the lip out doesn't compile,
    // as there is no default argument, so it can't silently become 0.
    StructuralSectionLProfileWithLips(double width, double height, double wallNominalThickness,
                                      double wallDesignThickness, double innerFillet, double centroidHorizontal,
                                      double centroidVertical, double principalAxesAngle, double sectionArea,
                                      double perimeter, double nominalWeight, double momentOfInertiaStrongAxis,
                                      double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                      double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                      double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                      double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
                                      double shearAreaWeakAxis, double lipLength);
    StructuralSectionLProfileWithLips(const StructuralSectionLProfileWithLips&) = default;

protected:
    StructuralSectionLProfileWithLips() = default;

private:
    friend class PersistentClass<StructuralSectionLProfileWithLips, StructuralSectionGeneralLA>;

    // Produces a lipped profile even when called through a StructuralSection reference, since the
    // call is virtual. The private access on the override doesn't hinder that: access is checked
    // against the type the call is made through.
    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionLProfileWithLips(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override {
        return StructuralSectionShape::LProfileWithLips;
    }
};

// Shares StructuralSectionGeneralR with RoundHSS and takes the same 20 quantities, but in another
// order. That difference, in the constructor below, is the main trap when switching code from one
// of the two classes to the other.
class StructuralSectionPipeStandard : public StructuralSectionGeneralR {
public:
    static const PersistentClass<StructuralSectionPipeStandard, StructuralSectionGeneralR> kClass;

    // The placement values come before the wall thicknesses: after diameter the list runs
    // centroidHorizontal, centroidVertical, principalAxesAngle, wallNominalThickness,
    // wallDesignThickness. RoundHSS puts the thicknesses first. A call copied from there with
    // walls of 8 and 7.5 and zeros for the placement compiles here and yields a centroid of 8 and
    // 7.5 with both walls 0. From sectionArea, the 7th, the lists agree.
    StructuralSectionPipeStandard(double diameter, double centroidHorizontal, double centroidVertical,
                                  double principalAxesAngle, double wallNominalThickness, double wallDesignThickness,
                                  double sectionArea, double perimeter, double nominalWeight,
                                  double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
                                  double elasticModulusStrongAxis, double elasticModulusWeakAxis,
                                  double plasticModulusStrongAxis, double plasticModulusWeakAxis,
                                  double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
                                  double shearAreaStrongAxis, double shearAreaWeakAxis);
    StructuralSectionPipeStandard(const StructuralSectionPipeStandard&) = default;

protected:
    StructuralSectionPipeStandard() = default;

private:
    friend class PersistentClass<StructuralSectionPipeStandard, StructuralSectionGeneralR>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionPipeStandard(*this));
    }
    // The value is what lets a reader tell a pipe from a RoundHSS when it holds both as
    // StructuralSectionGeneralR.
    StructuralSectionShape getStructuralSectionShape_() const override { return StructuralSectionShape::PipeStandard; }
};

// The hollow rectangle on StructuralSectionGeneralH. Alone among the shapes here it takes both an
// inner and an outer fillet, and it declares no field for either.
class StructuralSectionRectangleHSS : public StructuralSectionGeneralH {
public:
    static const PersistentClass<StructuralSectionRectangleHSS, StructuralSectionGeneralH> kClass;

    // Twenty-three values with innerFillet as the 5th and outerFillet as the 6th, so the centroid
    // begins at the 7th place and not at the 6th as in the cold formed profiles. CProfileWithLips
    // also has 23 values, but its extra one stands at the end, so the two lists disagree from the
    // 6th argument on.
    StructuralSectionRectangleHSS(double width, double height, double wallNominalThickness, double wallDesignThickness,
                                  double innerFillet, double outerFillet, double centroidHorizontal,
                                  double centroidVertical, double principalAxesAngle, double sectionArea,
                                  double perimeter, double nominalWeight, double momentOfInertiaStrongAxis,
                                  double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                  double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                  double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                  double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
                                  double shearAreaWeakAxis);
    StructuralSectionRectangleHSS(const StructuralSectionRectangleHSS&) = default;

protected:
    StructuralSectionRectangleHSS() = default;

private:
    friend class PersistentClass<StructuralSectionRectangleHSS, StructuralSectionGeneralH>;

    // The pointer from new goes directly into the Owner constructor, with no statement between
    // them that could throw and leave the object without an owner.
    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionRectangleHSS(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override { return StructuralSectionShape::RectangleHSS; }
};

// Has the same base and the same parameters as StructuralSectionRectangularBar and no fields.
// Treat the two as separate choices all the same: they report different shapes, and neither is
// derived from the other.
class StructuralSectionRectangleParameterized : public StructuralSectionGeneralF {
public:
    static const PersistentClass<StructuralSectionRectangleParameterized, StructuralSectionGeneralF> kClass;

    // Nineteen values, width and height first. The properties are passed in like everywhere else,
    // so despite the class name this signature still expects area, moduli and the rest from the
    // caller alongside the two sizes.
    StructuralSectionRectangleParameterized(double width, double height, double centroidHorizontal,
                                            double centroidVertical, double principalAxesAngle, double sectionArea,
                                            double perimeter, double nominalWeight, double momentOfInertiaStrongAxis,
                                            double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                            double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                            double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                            double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
                                            double shearAreaWeakAxis);
    StructuralSectionRectangleParameterized(const StructuralSectionRectangleParameterized&) = default;

protected:
    StructuralSectionRectangleParameterized() = default;

private:
    friend class PersistentClass<StructuralSectionRectangleParameterized, StructuralSectionGeneralF>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionRectangleParameterized(*this));
    }
    // Together with the C++ type, this is what distinguishes the class from the rectangular bar.
    // Two objects built from identical numbers still answer differently here.
    StructuralSectionShape getStructuralSectionShape_() const override {
        return StructuralSectionShape::RectangleParameterized;
    }
};

// The solid bar on StructuralSectionGeneralF. Concrete rectangles go through
// StructuralSectionRectangular instead, so a function that takes a StructuralSectionGeneralF
// accepts this class and RectangleParameterized, but not a StructuralSectionConcreteRectangle.
class StructuralSectionRectangularBar : public StructuralSectionGeneralF {
public:
    static const PersistentClass<StructuralSectionRectangularBar, StructuralSectionGeneralF> kClass;

    // Same 19 values and order as ConcreteRectangle and UserDefined. For a bar of 50 by 10,
    // sectionArea as the 6th argument would be 500 in matching units; the caller supplies that
    // number, and this declaration gives it no default.
    StructuralSectionRectangularBar(double width, double height, double centroidHorizontal, double centroidVertical,
                                    double principalAxesAngle, double sectionArea, double perimeter,
                                    double nominalWeight, double momentOfInertiaStrongAxis,
                                    double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                    double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                    double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                    double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
                                    double shearAreaWeakAxis);
    StructuralSectionRectangularBar(const StructuralSectionRectangularBar&) = default;

protected:
    StructuralSectionRectangularBar() = default;

private:
    // Tied to StructuralSectionRectangularBar by the first argument. The descriptor of
    // RectangleParameterized, though it has the same base, is another instantiation and gets no
    // access through this line.
    friend class PersistentClass<StructuralSectionRectangularBar, StructuralSectionGeneralF>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionRectangularBar(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override {
        return StructuralSectionShape::RectangularBar;
    }
};

// A round section given by its diameter, without wall thicknesses, in contrast to the two shapes
// on StructuralSectionGeneralR. It has no own fields, and its list equals that of ConcreteRound.
class StructuralSectionRoundBar : public StructuralSectionGeneralS {
public:
    static const PersistentClass<StructuralSectionRoundBar, StructuralSectionGeneralS> kClass;

    // Eighteen values, with the centroid following directly on the diameter. The pipe starts with
    // the same four arguments, but its 5th is a wall thickness where this one already has
    // sectionArea.
    StructuralSectionRoundBar(double diameter, double centroidHorizontal, double centroidVertical,
                              double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
                              double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
                              double elasticModulusStrongAxis, double elasticModulusWeakAxis,
                              double plasticModulusStrongAxis, double plasticModulusWeakAxis,
                              double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
                              double shearAreaStrongAxis, double shearAreaWeakAxis);
    StructuralSectionRoundBar(const StructuralSectionRoundBar&) = default;

protected:
    StructuralSectionRoundBar() = default;

private:
    friend class PersistentClass<StructuralSectionRoundBar, StructuralSectionGeneralS>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionRoundBar(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override { return StructuralSectionShape::RoundBar; }
};

// The hollow round counterpart of the pipe on StructuralSectionGeneralR. Holding either one by
// that base is fine, but constructing them is not interchangeable, because their arguments are
// ordered differently.
class StructuralSectionRoundHSS : public StructuralSectionGeneralR {
public:
    static const PersistentClass<StructuralSectionRoundHSS, StructuralSectionGeneralR> kClass;

    // Twenty values with the wall thicknesses as the 2nd and 3rd, ahead of centroid and angle.
    // This follows the usual pattern here of sizes first and placement after; PipeStandard is the
    // exception. Code that builds either class from one row of data needs two separate argument
    // orders.
    StructuralSectionRoundHSS(double diameter, double wallNominalThickness, double wallDesignThickness,
                              double centroidHorizontal, double centroidVertical, double principalAxesAngle,
                              double sectionArea, double perimeter, double nominalWeight,
                              double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
                              double elasticModulusStrongAxis, double elasticModulusWeakAxis,
                              double plasticModulusStrongAxis, double plasticModulusWeakAxis,
                              double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
                              double shearAreaStrongAxis, double shearAreaWeakAxis);
    StructuralSectionRoundHSS(const StructuralSectionRoundHSS&) = default;

protected:
    StructuralSectionRoundHSS() = default;

private:
    friend class PersistentClass<StructuralSectionRoundHSS, StructuralSectionGeneralR>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionRoundHSS(*this));
    }
    // Keeps RoundHSS apart from PipeStandard, which shares its base and its set of quantities.
    // Anything that rebuilds a section from its shape value must also pick the argument order that
    // belongs to that value.
    StructuralSectionShape getStructuralSectionShape_() const override { return StructuralSectionShape::RoundHSS; }
};

// First of three sigma shapes that all derive straight from StructuralSectionColdFormed and are
// not related to one another. Each stores its bend sizes itself, so the same three fields and
// accessors occur in all three classes, and a change to them has to be made three times.
class StructuralSectionSigmaProfile : public StructuralSectionColdFormed {
public:
    static const PersistentClass<StructuralSectionSigmaProfile, StructuralSectionColdFormed> kClass;

    // Twenty-five values: the 22 of the cold formed C profile, then bendWidth, middleBendLength
    // and topBendLength. The three bend values close the list in the other two sigma classes as
    // well, in this same order.
    StructuralSectionSigmaProfile(double width, double height, double wallNominalThickness, double wallDesignThickness,
                                  double innerFillet, double centroidHorizontal, double centroidVertical,
                                  double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
                                  double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
                                  double elasticModulusStrongAxis, double elasticModulusWeakAxis,
                                  double plasticModulusStrongAxis, double plasticModulusWeakAxis,
                                  double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
                                  double shearAreaStrongAxis, double shearAreaWeakAxis, double bendWidth,
                                  double middleBendLength, double topBendLength);
    StructuralSectionSigmaProfile(const StructuralSectionSigmaProfile&) = default;

    double getBendWidth() const { return m_bendWidth; }
    // Leaves the two bend lengths alone. The three bend values are free of one another in this
    // class, so none is derived from the rest or from the height of the section.
    void setBendWidth(double value) { m_bendWidth = value; }
    double getMiddleBendLength() const { return m_middleBendLength; }
    void setMiddleBendLength(double value) { m_middleBendLength = value; }
    double getTopBendLength() const { return m_topBendLength; }
    void setTopBendLength(double value) { m_topBendLength = value; }

protected:
    StructuralSectionSigmaProfile() = default;

private:
    friend class PersistentClass<StructuralSectionSigmaProfile, StructuralSectionColdFormed>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionSigmaProfile(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override { return StructuralSectionShape::SigmaProfile; }

    // All three trailing constructor arguments have a field here. The alphabetical order happens
    // to match the constructor's order for this class, but that does not hold for the variant with
    // a fold.
    double m_bendWidth = 0;
    double m_middleBendLength = 0;
    double m_topBendLength = 0;
};

// The sigma variant with the most fields, five: the three bend sizes plus foldWidth and lipLength.
// The C profile with a fold is built differently, with its lip and fold as arguments that have no
// field in that class.
class StructuralSectionSigmaProfileWithFold : public StructuralSectionColdFormed {
public:
    static const PersistentClass<StructuralSectionSigmaProfileWithFold, StructuralSectionColdFormed> kClass;

    // Twenty-seven values. foldWidth and lipLength are put in front of the bend values, as the
    // 23rd and 24th, fold before lip. CProfileWithFold ends with lip before fold, so the pair must
    // be turned round when values are carried over. The count equals that of the parallel flange
    // shapes, whose arguments mean something else from the 3rd on.
    StructuralSectionSigmaProfileWithFold(double width, double height, double wallNominalThickness,
                                          double wallDesignThickness, double innerFillet, double centroidHorizontal,
                                          double centroidVertical, double principalAxesAngle, double sectionArea,
                                          double perimeter, double nominalWeight, double momentOfInertiaStrongAxis,
                                          double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                          double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                          double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                          double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
                                          double shearAreaWeakAxis, double foldWidth, double lipLength,
                                          double bendWidth, double middleBendLength, double topBendLength);
    StructuralSectionSigmaProfileWithFold(const StructuralSectionSigmaProfileWithFold&) = default;

    double getBendWidth() const { return m_bendWidth; }
    void setBendWidth(double value) { m_bendWidth = value; }
    double getFoldWidth() const { return m_foldWidth; }
    // A width, whereas the C profile with a fold takes a foldLength. The differing names are a
    // reason not to assume that a value from one class means the same in the other.
    void setFoldWidth(double value) { m_foldWidth = value; }
    double getLipLength() const { return m_lipLength; }
    void setLipLength(double value) { m_lipLength = value; }
    double getMiddleBendLength() const { return m_middleBendLength; }
    void setMiddleBendLength(double value) { m_middleBendLength = value; }
    double getTopBendLength() const { return m_topBendLength; }
    void setTopBendLength(double value) { m_topBendLength = value; }

protected:
    StructuralSectionSigmaProfileWithFold() = default;

private:
    friend class PersistentClass<StructuralSectionSigmaProfileWithFold, StructuralSectionColdFormed>;

    // Copies five fields where the plain sigma class copies three. Since neither class is derived
    // from the other, this override cannot be shared between them and has to name its own type.
    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionSigmaProfileWithFold(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override {
        return StructuralSectionShape::SigmaProfileWithFold;
    }

    // Bend, fold, lip, middle bend, top bend: alphabetical, with the bend values split up. The
    // constructor keeps the three bend values together at the end, so its order is fold, lip,
    // bend, middle, top.
    double m_bendWidth = 0;
    double m_foldWidth = 0;
    double m_lipLength = 0;
    double m_middleBendLength = 0;
    double m_topBendLength = 0;
};

// Lies between the other two sigma shapes: it has a lip length but no fold width. Having four
// fields of its own, it can't stand in for the variant with a fold, where an object without a fold
// would still report the shape with one.
class StructuralSectionSigmaProfileWithLips : public StructuralSectionColdFormed {
public:
    static const PersistentClass<StructuralSectionSigmaProfileWithLips, StructuralSectionColdFormed> kClass;

    // Twenty-six values, lipLength as the 23rd and the bend values after it. Against the fold
    // variant exactly one argument is absent, foldWidth in front of the lip, so the last four
    // agree in both lists.
    StructuralSectionSigmaProfileWithLips(double width, double height, double wallNominalThickness,
                                          double wallDesignThickness, double innerFillet, double centroidHorizontal,
                                          double centroidVertical, double principalAxesAngle, double sectionArea,
                                          double perimeter, double nominalWeight, double momentOfInertiaStrongAxis,
                                          double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                          double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                          double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                          double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
                                          double shearAreaWeakAxis, double lipLength, double bendWidth,
                                          double middleBendLength, double topBendLength);
    StructuralSectionSigmaProfileWithLips(const StructuralSectionSigmaProfileWithLips&) = default;

    double getBendWidth() const { return m_bendWidth; }
    void setBendWidth(double value) { m_bendWidth = value; }
    double getLipLength() const { return m_lipLength; }
    // Writes to the field declared in this class. In the lipped C, L and Z profiles lipLength is
    // just a constructor argument at that level, so code that handles lips across families can't
    // rely on a common place for it among these classes.
    void setLipLength(double value) { m_lipLength = value; }
    double getMiddleBendLength() const { return m_middleBendLength; }
    void setMiddleBendLength(double value) { m_middleBendLength = value; }
    double getTopBendLength() const { return m_topBendLength; }
    void setTopBendLength(double value) { m_topBendLength = value; }

protected:
    StructuralSectionSigmaProfileWithLips() = default;

private:
    friend class PersistentClass<StructuralSectionSigmaProfileWithLips, StructuralSectionColdFormed>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionSigmaProfileWithLips(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override {
        return StructuralSectionShape::SigmaProfileWithLips;
    }

    // Start at 0 when the default constructor is used. A lip of 0 doesn't turn the object into a
    // plain SigmaProfile; the shape value stays SigmaProfileWithLips whatever the fields hold.
    double m_bendWidth = 0;
    double m_lipLength = 0;
    double m_middleBendLength = 0;
    double m_topBendLength = 0;
};

class StructuralSectionStructuralTees : public StructuralSectionGeneralT {
public:
    static const PersistentClass<StructuralSectionStructuralTees, StructuralSectionGeneralT> kClass;

    // The longest list here, 31 values. flangeThickness and webThickness are each followed at once
    // by their location, then come webFillet and flangeFillet, so sectionArea is the 12th. The
    // tail runs boltSpacing, boltSpacingWeb, boltDiameter, slopedFlangeAngle, slopedWebAngle,
    // topWebFillet: bolts first, then angles with the flange before the web, then the remaining
    // fillet.
    StructuralSectionStructuralTees(
        double width, double height, double flangeThickness, double flangeThicknessLocation, double webThickness,
        double webThicknessLocation, double webFillet, double flangeFillet, double centroidHorizontal,
        double centroidVertical, double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
        double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
        double elasticModulusWeakAxis, double plasticModulusStrongAxis, double plasticModulusWeakAxis,
        double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
        double shearAreaWeakAxis, double boltSpacing, double boltSpacingWeb, double boltDiameter,
        double slopedFlangeAngle, double slopedWebAngle, double topWebFillet);
    StructuralSectionStructuralTees(const StructuralSectionStructuralTees&) = default;

    double getBoltDiameter() const { return m_boltDiameter; }
    void setBoltDiameter(double value) { m_boltDiameter = value; }
    double getBoltSpacing() const { return m_boltSpacing; }
    void setBoltSpacing(double value) { m_boltSpacing = value; }
    double getBoltSpacingWeb() const { return m_boltSpacingWeb; }
    // Separate from the general bolt spacing, which keeps its value. The single diameter field
    // serves next to both spacings, since there is no second one for the web.
    void setBoltSpacingWeb(double value) { m_boltSpacingWeb = value; }

protected:
    StructuralSectionStructuralTees() = default;

private:
    friend class PersistentClass<StructuralSectionStructuralTees, StructuralSectionGeneralT>;

    // Three fields are copied at this level; the angles, locations and fillets have no field here,
    // so whatever is kept of them travels with the base part of the object.
    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionStructuralTees(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override {
        return StructuralSectionShape::StructuralTees;
    }

    double m_boltDiameter = 0;
    double m_boltSpacing = 0;
    double m_boltSpacingWeb = 0;
};

// For sections that fit none of the named outlines: it has width and height, the usual properties
// and no further dimensions. As a StructuralSectionRectangular it has a rectangle's sizes, so code
// that draws or measures by that base should look at the shape value before taking it for a real
// rectangle.
class StructuralSectionUserDefined : public StructuralSectionRectangular {
public:
    static const PersistentClass<StructuralSectionUserDefined, StructuralSectionRectangular> kClass;

    // Nineteen values. With an irregular outline, area and moduli don't follow from width and
    // height, so the property arguments carry information that could not be rebuilt from the
    // sizes. For a 200 by 100 envelope, an area well below 20000 is entirely plausible.
    StructuralSectionUserDefined(double width, double height, double centroidHorizontal, double centroidVertical,
                                 double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
                                 double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
                                 double elasticModulusStrongAxis, double elasticModulusWeakAxis,
                                 double plasticModulusStrongAxis, double plasticModulusWeakAxis,
                                 double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
                                 double shearAreaStrongAxis, double shearAreaWeakAxis);
    StructuralSectionUserDefined(const StructuralSectionUserDefined&) = default;

protected:
    StructuralSectionUserDefined() = default;

private:
    friend class PersistentClass<StructuralSectionUserDefined, StructuralSectionRectangular>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionUserDefined(*this));
    }
    // Has to stay distinct from ConcreteRectangle, which shares the base and the constructor list
    // and would otherwise be told apart by C++ type alone.
    StructuralSectionShape getStructuralSectionShape_() const override { return StructuralSectionShape::UserDefined; }
};

// Builds on StructuralSectionGeneralLZ, as does the lipped Z below. It takes a bottom flange
// length in addition to width, which lets the two flanges have different lengths. The class
// declares no field for it.
class StructuralSectionZProfile : public StructuralSectionGeneralLZ {
public:
    static const PersistentClass<StructuralSectionZProfile, StructuralSectionGeneralLZ> kClass;

    // Twenty-three values, the cold formed 22 plus bottomFlangeLength. CProfileWithLips and
    // LProfileWithLips have the same first 22 and also 23 in total, but their last value is a lip
    // length, so a call moved between these classes compiles and puts a lip where a flange is
    // expected.
    StructuralSectionZProfile(double width, double height, double wallNominalThickness, double wallDesignThickness,
                              double innerFillet, double centroidHorizontal, double centroidVertical,
                              double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
                              double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
                              double elasticModulusStrongAxis, double elasticModulusWeakAxis,
                              double plasticModulusStrongAxis, double plasticModulusWeakAxis,
                              double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
                              double shearAreaStrongAxis, double shearAreaWeakAxis, double bottomFlangeLength);
    StructuralSectionZProfile(const StructuralSectionZProfile&) = default;

protected:
    StructuralSectionZProfile() = default;

private:
    friend class PersistentClass<StructuralSectionZProfile, StructuralSectionGeneralLZ>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionZProfile(*this));
    }
    StructuralSectionShape getStructuralSectionShape_() const override { return StructuralSectionShape::ZProfile; }
};

// Derives from StructuralSectionGeneralLZ directly and not from StructuralSectionZProfile, the
// same sibling arrangement as in the C, L and sigma families. A search for objects of type
// StructuralSectionZProfile therefore doesn't turn up lipped ones.
class StructuralSectionZProfileWithLips : public StructuralSectionGeneralLZ {
public:
    static const PersistentClass<StructuralSectionZProfileWithLips, StructuralSectionGeneralLZ> kClass;

    // Twenty-four values, with bottomFlangeLength as the 23rd and lipLength as the 24th. The plain
    // Z list is an exact prefix of this one, so extending a call means appending the lip and
    // changing nothing before it.
    StructuralSectionZProfileWithLips(double width, double height, double wallNominalThickness,
                                      double wallDesignThickness, double innerFillet, double centroidHorizontal,
                                      double centroidVertical, double principalAxesAngle, double sectionArea,
                                      double perimeter, double nominalWeight, double momentOfInertiaStrongAxis,
                                      double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                      double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                      double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                      double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
                                      double shearAreaWeakAxis, double bottomFlangeLength, double lipLength);
    StructuralSectionZProfileWithLips(const StructuralSectionZProfileWithLips&) = default;

protected:
    StructuralSectionZProfileWithLips() = default;

private:
    friend class PersistentClass<StructuralSectionZProfileWithLips, StructuralSectionGeneralLZ>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionZProfileWithLips(*this));
    }
    // A new value in StructuralSectionShape would need a matching class with an override like this
    // one. Two classes returning the same value could no longer be told apart by shape, and at
    // present each class in this header returns a value of its own.
    StructuralSectionShape getStructuralSectionShape_() const override {
        return StructuralSectionShape::ZProfileWithLips;
    }
};

}  // namespace trabeon
