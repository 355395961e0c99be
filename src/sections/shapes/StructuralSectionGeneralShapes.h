// The abstract roots and the general classes of the section shapes. Four roots measure a shape by its width and height
// or by its diameter; the twelve general classes are the outlines that recognition finds, and the specific shapes that
// a user chooses for a family derive from them. A shape's dimensions are its own; the fifteen properties are kept by
// the host's base.
//
// The general classes take a property record, which may be null.
#pragma once

#include "families/sections/StructuralSection.h"
#include "shared/Trabeon.h"

namespace trabeon {

// Root for sections measured by width and height. The name key and the centroid are kept here and
// again in StructuralSectionRound, not in a class that the two roots share in this header, so a
// change to how they are handled has to be made in both.
class StructuralSectionRectangular : public StructuralSection {
public:
    // The second argument names the direct base. The friend declaration below must name the same
    // pair, because friendship is granted to that one specialization of PersistentClass. As a
    // static member, it also needs a single definition in a source file.
    static const PersistentClass<StructuralSectionRectangular, StructuralSection> kClass;

    // Takes nineteen doubles: width, height, the two centroid distances and the fifteen
    // properties, with the strong axis before the weak in each pair. All have one type, so swapped
    // arguments compile without a word; check the order at the call.
    StructuralSectionRectangular(double width, double height, double centroidHorizontal, double centroidVertical,
                                 double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
                                 double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
                                 double elasticModulusStrongAxis, double elasticModulusWeakAxis,
                                 double plasticModulusStrongAxis, double plasticModulusWeakAxis,
                                 double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
                                 double shearAreaStrongAxis, double shearAreaWeakAxis);
    // Five arguments against nineteen, so passing nullptr for the record is not ambiguous with the
    // long constructor.
    StructuralSectionRectangular(double width, double height, double centroidHorizontal, double centroidVertical,
                                 const StructuralSectionAnalysisParams* params);
    // Public, while derived classes make their copies through copyImpl_. Declaring it keeps the
    // compiler from adding a move constructor, so constructing from a temporary copies as well.
    StructuralSectionRectangular(const StructuralSectionRectangular&) = default;

    // Returns a copy, so changing the result does not touch the section.
    AString getNameKey() const { return m_nameKey; }
    // Taken by value and moved in: a caller that passes a temporary pays for no second copy.
    void setNameKey(AString key) { m_nameKey = std::move(key); }
    double getCentroidHorizontal() const { return m_centroidHorizontal; }
    void setCentroidHorizontal(double value) { m_centroidHorizontal = value; }
    double getCentroidVertical() const { return m_centroidVertical; }
    void setCentroidVertical(double value) { m_centroidVertical = value; }
    double getHeight() const { return m_height; }
    // Stores the number and nothing more. The centroid, the area and the moments stay as they
    // were, so a caller that resizes a section has to bring them up to date itself.
    void setHeight(double value) { m_height = value; }
    double getWidth() const { return m_width; }
    void setWidth(double value) { m_width = value; }

protected:
    // Needed because the declared constructors suppress the implicit one. It leaves the dimensions
    // at 0 and is protected, so ordinary callers have to supply the dimensions, while derived
    // classes and the friend below can start empty.
    StructuralSectionRectangular() = default;

private:
    // Gives PersistentClass access to the protected default constructor and to the private
    // members, which ordinary code cannot reach.
    friend class PersistentClass<StructuralSectionRectangular, StructuralSection>;

    // The general classes in this header leave this tag as it is and replace the general one
    // below, so a section made directly from one of them has a general shape but a NotDefined
    // specific shape.
    StructuralSectionShape getStructuralSectionShape_() const override { return StructuralSectionShape::NotDefined; }
    StructuralSectionGeneralShape getStructuralSectionGeneralShape_() const override {
        return StructuralSectionGeneralShape::NotDefined;
    }
    // Width first, then height: a section 0.2 wide and 0.4 high gives (0.2, 0.4). It reads the
    // fields at the time of the call, so setWidth and setHeight show at once. The rectangular
    // classes below inherit it, and their lips, folds and walls do not enter into it.
    UV getBoundarySize_() const override { return {m_width, m_height}; }
    // Has the parameter list of the long constructor, in the same order, so the two have to be
    // changed together. It is private: a derived class hands its values up through a constructor,
    // not through this.
    void constructor_(double width, double height, double centroidHorizontal, double centroidVertical,
                      double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
                      double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                      double elasticModulusWeakAxis, double plasticModulusStrongAxis, double plasticModulusWeakAxis,
                      double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
                      double shearAreaStrongAxis, double shearAreaWeakAxis);

    // No constructor has a parameter for it; a caller supplies it through setNameKey.
    AString m_nameKey;
    double m_centroidHorizontal = 0;
    double m_centroidVertical = 0;
    // Height is declared before width, although the constructors take width first. Members are
    // initialized in the order of declaration, whatever order an initializer list is written in.
    double m_height = 0;
    double m_width = 0;
};

// Root for sections measured by one diameter. It is a sibling of StructuralSectionRectangular and
// has no width or height, so code that casts to the rectangular root to read a size has to handle
// round sections separately.
class StructuralSectionRound : public StructuralSection {
public:
    static const PersistentClass<StructuralSectionRound, StructuralSection> kClass;

    // Eighteen doubles, one fewer than for the rectangular root, because one diameter stands for
    // width and height. From the centroid on, the order is the same.
    StructuralSectionRound(double diameter, double centroidHorizontal, double centroidVertical,
                           double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
                           double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
                           double elasticModulusStrongAxis, double elasticModulusWeakAxis,
                           double plasticModulusStrongAxis, double plasticModulusWeakAxis,
                           double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
                           double shearAreaStrongAxis, double shearAreaWeakAxis);
    // The fifteen properties come in the record here, so four arguments are enough, and the count
    // tells the two constructors apart.
    StructuralSectionRound(double diameter, double centroidHorizontal, double centroidVertical,
                           const StructuralSectionAnalysisParams* params);
    StructuralSectionRound(const StructuralSectionRound&) = default;

    AString getNameKey() const { return m_nameKey; }
    void setNameKey(AString key) { m_nameKey = std::move(key); }
    double getCentroidHorizontal() const { return m_centroidHorizontal; }
    void setCentroidHorizontal(double value) { m_centroidHorizontal = value; }
    double getCentroidVertical() const { return m_centroidVertical; }
    void setCentroidVertical(double value) { m_centroidVertical = value; }
    double getDiameter() const { return m_diameter; }
    // The boundary size follows at once; the centroid and the stored properties do not.
    void setDiameter(double value) { m_diameter = value; }

protected:
    StructuralSectionRound() = default;

private:
    friend class PersistentClass<StructuralSectionRound, StructuralSection>;

    // As in the rectangular root, both tags start as NotDefined, and the general classes below
    // replace the second.
    StructuralSectionShape getStructuralSectionShape_() const override { return StructuralSectionShape::NotDefined; }
    StructuralSectionGeneralShape getStructuralSectionGeneralShape_() const override {
        return StructuralSectionGeneralShape::NotDefined;
    }
    // The square around the circle: a diameter of 0.3 gives (0.3, 0.3). The diameter is therefore
    // the outer one, for a tube too.
    UV getBoundarySize_() const override { return {m_diameter, m_diameter}; }
    void constructor_(double diameter, double centroidHorizontal, double centroidVertical, double principalAxesAngle,
                      double sectionArea, double perimeter, double nominalWeight, double momentOfInertiaStrongAxis,
                      double momentOfInertiaWeakAxis, double elasticModulusStrongAxis, double elasticModulusWeakAxis,
                      double plasticModulusStrongAxis, double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                      double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
                      double shearAreaWeakAxis);

    // Not a constructor argument here either, so a name key has to be set after construction.
    AString m_nameKey;
    double m_centroidHorizontal = 0;
    double m_centroidVertical = 0;
    double m_diameter = 0;
};

// Adds the flange and web thicknesses, their locations and the fillet at the web to the
// rectangular root. It defines neither copyImpl_ nor a shape tag; the I, T, U and W classes below
// do that for themselves.
class StructuralSectionHotRolled : public StructuralSectionRectangular {
public:
    static const PersistentClass<StructuralSectionHotRolled, StructuralSectionRectangular> kClass;

    // Twenty-four doubles: two for size, five for flange and web, two for the centroid and fifteen
    // properties. Each thickness is followed directly by its location, and the web fillet closes
    // the group.
    StructuralSectionHotRolled(double width, double height, double flangeThickness, double flangeThicknessLocation,
                               double webThickness, double webThicknessLocation, double webFillet,
                               double centroidHorizontal, double centroidVertical, double principalAxesAngle,
                               double sectionArea, double perimeter, double nominalWeight,
                               double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
                               double elasticModulusStrongAxis, double elasticModulusWeakAxis,
                               double plasticModulusStrongAxis, double plasticModulusWeakAxis,
                               double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
                               double shearAreaStrongAxis, double shearAreaWeakAxis);
    StructuralSectionHotRolled(double width, double height, double flangeThickness, double flangeThicknessLocation,
                               double webThickness, double webThicknessLocation, double webFillet,
                               double centroidHorizontal, double centroidVertical,
                               const StructuralSectionAnalysisParams* params);
    // The copyImpl_ of a derived class ends up here through its own copy constructor, so a field
    // added to this class is copied without a change to the derived classes.
    StructuralSectionHotRolled(const StructuralSectionHotRolled&) = default;

    double getFlangeThickness() const { return m_flangeThickness; }
    void setFlangeThickness(double value) { m_flangeThickness = value; }
    double getFlangeThicknessLocation() const { return m_flangeThicknessLocation; }
    void setFlangeThicknessLocation(double value) { m_flangeThicknessLocation = value; }
    double getWebFillet() const { return m_webFillet; }
    void setWebFillet(double value) { m_webFillet = value; }
    double getWebThickness() const { return m_webThickness; }
    void setWebThickness(double value) { m_webThickness = value; }
    double getWebThicknessLocation() const { return m_webThicknessLocation; }
    void setWebThicknessLocation(double value) { m_webThicknessLocation = value; }

protected:
    StructuralSectionHotRolled() = default;

private:
    // Friendship is neither inherited nor passed on, so this class repeats the declaration with
    // its own pair of types.
    friend class PersistentClass<StructuralSectionHotRolled, StructuralSectionRectangular>;

    // The fields stand in another order than the constructor's parameters, where the web fillet
    // comes last. Assign them by name and not by position.
    double m_flangeThickness = 0;
    double m_flangeThicknessLocation = 0;
    double m_webFillet = 0;
    double m_webThickness = 0;
    double m_webThicknessLocation = 0;
};

// Adds a wall in two thicknesses, nominal and design, and one inner fillet. There is no outer
// fillet here: a shape that has to keep both radii, like StructuralSectionGeneralH, derives from
// the rectangular root instead.
class StructuralSectionColdFormed : public StructuralSectionRectangular {
public:
    static const PersistentClass<StructuralSectionColdFormed, StructuralSectionRectangular> kClass;

    // The nominal thickness comes before the design thickness. Both are doubles of similar size,
    // so an exchange of the two neither fails to compile nor stands out in the result.
    StructuralSectionColdFormed(double width, double height, double wallNominalThickness, double wallDesignThickness,
                                double innerFillet, double centroidHorizontal, double centroidVertical,
                                double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
                                double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
                                double elasticModulusStrongAxis, double elasticModulusWeakAxis,
                                double plasticModulusStrongAxis, double plasticModulusWeakAxis,
                                double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
                                double shearAreaStrongAxis, double shearAreaWeakAxis);
    StructuralSectionColdFormed(double width, double height, double wallNominalThickness, double wallDesignThickness,
                                double innerFillet, double centroidHorizontal, double centroidVertical,
                                const StructuralSectionAnalysisParams* params);
    StructuralSectionColdFormed(const StructuralSectionColdFormed&) = default;

    double getInnerFillet() const { return m_innerFillet; }
    void setInnerFillet(double value) { m_innerFillet = value; }
    double getWallDesignThickness() const { return m_wallDesignThickness; }
    // The two thicknesses are independent: setting one does not adjust the other.
    void setWallDesignThickness(double value) { m_wallDesignThickness = value; }
    double getWallNominalThickness() const { return m_wallNominalThickness; }
    void setWallNominalThickness(double value) { m_wallNominalThickness = value; }

protected:
    StructuralSectionColdFormed() = default;

private:
    friend class PersistentClass<StructuralSectionColdFormed, StructuralSectionRectangular>;

    // Declared in the reverse of the constructor's order, which is nominal thickness, design
    // thickness, inner fillet.
    double m_innerFillet = 0;
    double m_wallDesignThickness = 0;
    double m_wallNominalThickness = 0;
};

// Adds a lip length to the cold-formed dimensions. It can be created directly, since it supplies
// its own copy and general shape, and it also serves as a base for specific shapes.
class StructuralSectionGeneralC : public StructuralSectionColdFormed {
public:
    static const PersistentClass<StructuralSectionGeneralC, StructuralSectionColdFormed> kClass;

    // Unlike the roots, the general classes have no constructor with fifteen loose properties; the
    // record is their one way to pass them at construction.
    StructuralSectionGeneralC(double width, double height, double wallNominalThickness, double wallDesignThickness,
                              double innerFillet, double lipLength, double centroidHorizontal, double centroidVertical,
                              const StructuralSectionAnalysisParams* params);
    StructuralSectionGeneralC(const StructuralSectionGeneralC&) = default;

    double getLipLength() const { return m_lipLength; }
    void setLipLength(double value) { m_lipLength = value; }

protected:
    StructuralSectionGeneralC() = default;

private:
    friend class PersistentClass<StructuralSectionGeneralC, StructuralSectionColdFormed>;

    // Copies through the real type, so the lip length comes along when the caller holds just a
    // StructuralSection. A class derived from this one has to override it again; otherwise its
    // copy is a plain StructuralSectionGeneralC without the derived part.
    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionGeneralC(*this));
    }
    // A derived specific shape inherits this answer and needs to override the specific tag alone.
    // The method is private, which does not keep a derived class from overriding it.
    StructuralSectionGeneralShape getStructuralSectionGeneralShape_() const override {
        return StructuralSectionGeneralShape::GeneralC;
    }

    double m_lipLength = 0;
};

// Has a fold besides the lip, but is a sibling of StructuralSectionGeneralC and not derived from
// it. A cast to that class fails here, so code that reads lip lengths has to ask for both types.
class StructuralSectionGeneralCEx : public StructuralSectionColdFormed {
public:
    static const PersistentClass<StructuralSectionGeneralCEx, StructuralSectionColdFormed> kClass;

    // The lip length comes before the fold length, while the fields and accessors below have the
    // fold first.
    StructuralSectionGeneralCEx(double width, double height, double wallNominalThickness, double wallDesignThickness,
                                double innerFillet, double lipLength, double foldLength, double centroidHorizontal,
                                double centroidVertical, const StructuralSectionAnalysisParams* params);
    StructuralSectionGeneralCEx(const StructuralSectionGeneralCEx&) = default;

    double getFoldLength() const { return m_foldLength; }
    void setFoldLength(double value) { m_foldLength = value; }
    double getLipLength() const { return m_lipLength; }
    void setLipLength(double value) { m_lipLength = value; }

protected:
    StructuralSectionGeneralCEx() = default;

private:
    friend class PersistentClass<StructuralSectionGeneralCEx, StructuralSectionColdFormed>;

    // Builds the copy with this class's own copy constructor, so fold and lip are both carried
    // over.
    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionGeneralCEx(*this));
    }
    StructuralSectionGeneralShape getStructuralSectionGeneralShape_() const override {
        return StructuralSectionGeneralShape::GeneralCEx;
    }

    double m_foldLength = 0;
    double m_lipLength = 0;
};

// Adds no dimension to width and height. What sets it apart from the root is that it can be copied
// and has a general shape of its own.
class StructuralSectionGeneralF : public StructuralSectionRectangular {
public:
    static const PersistentClass<StructuralSectionGeneralF, StructuralSectionRectangular> kClass;

    // The same parameters as the short constructor of the root, since there is nothing more to
    // store.
    StructuralSectionGeneralF(double width, double height, double centroidHorizontal, double centroidVertical,
                              const StructuralSectionAnalysisParams* params);
    StructuralSectionGeneralF(const StructuralSectionGeneralF&) = default;

protected:
    StructuralSectionGeneralF() = default;

private:
    friend class PersistentClass<StructuralSectionGeneralF, StructuralSectionRectangular>;

    // Has no fields of its own to carry, yet is still needed: the copy must be of this class to
    // keep its general shape.
    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionGeneralF(*this));
    }
    StructuralSectionGeneralShape getStructuralSectionGeneralShape_() const override {
        return StructuralSectionGeneralShape::GeneralF;
    }
};

// Carries wall thicknesses and an inner fillet as StructuralSectionColdFormed does, but derives
// from the rectangular root. A test for the cold-formed class therefore misses it, and its wall
// has to be read through this type.
class StructuralSectionGeneralH : public StructuralSectionRectangular {
public:
    static const PersistentClass<StructuralSectionGeneralH, StructuralSectionRectangular> kClass;

    // Inner fillet before outer fillet, after the two thicknesses. Neither radius is derived from
    // the other and the wall, so the caller gives both.
    StructuralSectionGeneralH(double width, double height, double wallNominalThickness, double wallDesignThickness,
                              double innerFillet, double outerFillet, double centroidHorizontal,
                              double centroidVertical, const StructuralSectionAnalysisParams* params);
    StructuralSectionGeneralH(const StructuralSectionGeneralH&) = default;

    double getInnerFillet() const { return m_innerFillet; }
    void setInnerFillet(double value) { m_innerFillet = value; }
    double getOuterFillet() const { return m_outerFillet; }
    // Leaves the inner fillet and the wall alone. Where the corner arcs share a center, the radii
    // differ by the wall: an inner radius of 0.01 with a wall of 0.005 goes with an outer one of
    // 0.015.
    void setOuterFillet(double value) { m_outerFillet = value; }
    double getWallDesignThickness() const { return m_wallDesignThickness; }
    void setWallDesignThickness(double value) { m_wallDesignThickness = value; }
    double getWallNominalThickness() const { return m_wallNominalThickness; }
    void setWallNominalThickness(double value) { m_wallNominalThickness = value; }

protected:
    StructuralSectionGeneralH() = default;

private:
    friend class PersistentClass<StructuralSectionGeneralH, StructuralSectionRectangular>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionGeneralH(*this));
    }
    StructuralSectionGeneralShape getStructuralSectionGeneralShape_() const override {
        return StructuralSectionGeneralShape::GeneralH;
    }

    // These four repeat names from the cold-formed class but are separate fields, so a change made
    // there does not reach them.
    double m_innerFillet = 0;
    double m_outerFillet = 0;
    double m_wallDesignThickness = 0;
    double m_wallNominalThickness = 0;
};

// Adds the toe fillets and the slope of the flange to the hot-rolled dimensions. The flange
// thickness, the web thickness and the web fillet stay in the base.
class StructuralSectionGeneralI : public StructuralSectionHotRolled {
public:
    static const PersistentClass<StructuralSectionGeneralI, StructuralSectionHotRolled> kClass;

    // Takes a location for the flange thickness but none for the web thickness. A caller that
    // needs a particular web location sets it afterwards through the inherited
    // setWebThicknessLocation.
    StructuralSectionGeneralI(double width, double height, double flangeThickness, double flangeThicknessLocation,
                              double flangeFillet, double flangeToeOfFillet, double slopedFlangeAngle,
                              double webThickness, double webFillet, double webToeOfFillet, double centroidHorizontal,
                              double centroidVertical, const StructuralSectionAnalysisParams* params);
    StructuralSectionGeneralI(const StructuralSectionGeneralI&) = default;

    double getFlangeFillet() const { return m_flangeFillet; }
    void setFlangeFillet(double value) { m_flangeFillet = value; }
    double getFlangeToeOfFillet() const { return m_flangeToeOfFillet; }
    void setFlangeToeOfFillet(double value) { m_flangeToeOfFillet = value; }
    double getSlopedFlangeAngle() const { return m_slopedFlangeAngle; }
    void setSlopedFlangeAngle(double value) { m_slopedFlangeAngle = value; }
    double getWebToeOfFillet() const { return m_webToeOfFillet; }
    void setWebToeOfFillet(double value) { m_webToeOfFillet = value; }
    // Has no field or setter in this class. On a sloped flange the thickness changes along the
    // width, so the thickness at a named place is a different question from the one
    // getFlangeThickness answers.
    double getFlangeThicknessInFlangeCenter() const;
    double getFlangeThicknessInQuarterWidth() const;

protected:
    StructuralSectionGeneralI() = default;

private:
    friend class PersistentClass<StructuralSectionGeneralI, StructuralSectionHotRolled>;

    // Goes through the copy constructors of the whole chain, so the hot-rolled, rectangular and
    // StructuralSection parts are copied along with the four fields here.
    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionGeneralI(*this));
    }
    StructuralSectionGeneralShape getStructuralSectionGeneralShape_() const override {
        return StructuralSectionGeneralShape::GeneralI;
    }
    // Private and const, so it is callable from this class and its friends and leaves the stored
    // dimensions untouched.
    double getFlangeThicknessInFlangeCenter_() const;
    double getFlangeThicknessInQuarterWidth_() const;

    double m_flangeFillet = 0;
    double m_flangeToeOfFillet = 0;
    double m_slopedFlangeAngle = 0;
    double m_webToeOfFillet = 0;
};

// Stores the same dimensions as StructuralSectionGeneralC, a width, a height, a wall, a fillet and
// a lip, and takes the same argument list. The class and its general shape are what tell the two
// apart, so read the type before the numbers.
class StructuralSectionGeneralLA : public StructuralSectionColdFormed {
public:
    static const PersistentClass<StructuralSectionGeneralLA, StructuralSectionColdFormed> kClass;

    // A call meant for StructuralSectionGeneralC compiles here unchanged, since the parameter
    // types agree one for one.
    StructuralSectionGeneralLA(double width, double height, double wallNominalThickness, double wallDesignThickness,
                               double innerFillet, double lipLength, double centroidHorizontal, double centroidVertical,
                               const StructuralSectionAnalysisParams* params);
    StructuralSectionGeneralLA(const StructuralSectionGeneralLA&) = default;

    double getLipLength() const { return m_lipLength; }
    void setLipLength(double value) { m_lipLength = value; }

protected:
    StructuralSectionGeneralLA() = default;

private:
    friend class PersistentClass<StructuralSectionGeneralLA, StructuralSectionColdFormed>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionGeneralLA(*this));
    }
    // With fields that match those of StructuralSectionGeneralC, this tag is how code holding a
    // base pointer learns which outline the numbers describe.
    StructuralSectionGeneralShape getStructuralSectionGeneralShape_() const override {
        return StructuralSectionGeneralShape::GeneralLA;
    }

    double m_lipLength = 0;
};

// Keeps a bottom flange length next to the inherited width, so the two flanges can differ.
class StructuralSectionGeneralLZ : public StructuralSectionColdFormed {
public:
    static const PersistentClass<StructuralSectionGeneralLZ, StructuralSectionColdFormed> kClass;

    // The bottom flange length is the sixth argument and the lip length the seventh.
    // StructuralSectionGeneralCEx takes as many doubles but has the lip sixth, so an argument list
    // carried over from there compiles with the lip in the wrong place.
    StructuralSectionGeneralLZ(double width, double height, double wallNominalThickness, double wallDesignThickness,
                               double innerFillet, double bottomFlangeLength, double lipLength,
                               double centroidHorizontal, double centroidVertical,
                               const StructuralSectionAnalysisParams* params);
    StructuralSectionGeneralLZ(const StructuralSectionGeneralLZ&) = default;

    double getBottomFlangeLength() const { return m_bottomFlangeLength; }
    // Does not change the boundary size, which is still read from width and height.
    void setBottomFlangeLength(double value) { m_bottomFlangeLength = value; }
    double getLipLength() const { return m_lipLength; }
    void setLipLength(double value) { m_lipLength = value; }

protected:
    StructuralSectionGeneralLZ() = default;

private:
    friend class PersistentClass<StructuralSectionGeneralLZ, StructuralSectionColdFormed>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionGeneralLZ(*this));
    }
    StructuralSectionGeneralShape getStructuralSectionGeneralShape_() const override {
        return StructuralSectionGeneralShape::GeneralLZ;
    }

    double m_bottomFlangeLength = 0;
    double m_lipLength = 0;
};

// Adds a wall to the diameter. No inner diameter is stored; with an outer diameter of 0.2 and a
// wall of 0.01 it is 0.2 - 2 * 0.01 = 0.18, and it depends on whether the nominal or the design
// wall is used.
class StructuralSectionGeneralR : public StructuralSectionRound {
public:
    static const PersistentClass<StructuralSectionGeneralR, StructuralSectionRound> kClass;

    // The wall thicknesses come directly after the diameter, nominal first, with no fillet between
    // them and the centroid.
    StructuralSectionGeneralR(double diameter, double wallNominalThickness, double wallDesignThickness,
                              double centroidHorizontal, double centroidVertical,
                              const StructuralSectionAnalysisParams* params);
    StructuralSectionGeneralR(const StructuralSectionGeneralR&) = default;

    double getWallDesignThickness() const { return m_wallDesignThickness; }
    void setWallDesignThickness(double value) { m_wallDesignThickness = value; }
    double getWallNominalThickness() const { return m_wallNominalThickness; }
    void setWallNominalThickness(double value) { m_wallNominalThickness = value; }

protected:
    StructuralSectionGeneralR() = default;

private:
    friend class PersistentClass<StructuralSectionGeneralR, StructuralSectionRound>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionGeneralR(*this));
    }
    StructuralSectionGeneralShape getStructuralSectionGeneralShape_() const override {
        return StructuralSectionGeneralShape::GeneralR;
    }

    // Separate from the cold-formed fields of the same names, because this class descends from the
    // round root.
    double m_wallDesignThickness = 0;
    double m_wallNominalThickness = 0;
};

// A section given by its diameter alone. It is not a base of StructuralSectionGeneralR, so a test
// for this class does not catch sections that have a wall.
class StructuralSectionGeneralS : public StructuralSectionRound {
public:
    static const PersistentClass<StructuralSectionGeneralS, StructuralSectionRound> kClass;

    StructuralSectionGeneralS(double diameter, double centroidHorizontal, double centroidVertical,
                              const StructuralSectionAnalysisParams* params);
    StructuralSectionGeneralS(const StructuralSectionGeneralS&) = default;

protected:
    StructuralSectionGeneralS() = default;

private:
    friend class PersistentClass<StructuralSectionGeneralS, StructuralSectionRound>;

    // Defined although there are no fields here, because the copy has to keep this class and with
    // it the general shape.
    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionGeneralS(*this));
    }
    StructuralSectionGeneralShape getStructuralSectionGeneralShape_() const override {
        return StructuralSectionGeneralShape::GeneralS;
    }
};

class StructuralSectionGeneralT : public StructuralSectionHotRolled {
public:
    static const PersistentClass<StructuralSectionGeneralT, StructuralSectionHotRolled> kClass;

    StructuralSectionGeneralT(double width, double height, double flangeThickness, double flangeThicknessLocation,
                              double flangeFillet, double flangeToeOfFillet, double slopedFlangeAngle,
                              double webThickness, double webThicknessLocation, double webFillet, double topWebFillet,
                              double webToeOfFillet, double slopedWebAngle, double centroidHorizontal,
                              double centroidVertical, const StructuralSectionAnalysisParams* params);
    StructuralSectionGeneralT(const StructuralSectionGeneralT&) = default;

    double getFlangeFillet() const { return m_flangeFillet; }
    void setFlangeFillet(double value) { m_flangeFillet = value; }
    double getFlangeToeOfFillet() const { return m_flangeToeOfFillet; }
    void setFlangeToeOfFillet(double value) { m_flangeToeOfFillet = value; }
    double getSlopedFlangeAngle() const { return m_slopedFlangeAngle; }
    void setSlopedFlangeAngle(double value) { m_slopedFlangeAngle = value; }
    double getSlopedWebAngle() const { return m_slopedWebAngle; }
    // The number is stored as given. The web thickness and its location stay the same, although
    // they describe the same sloped faces.
    void setSlopedWebAngle(double value) { m_slopedWebAngle = value; }
    double getTopWebFillet() const { return m_topWebFillet; }
    void setTopWebFillet(double value) { m_topWebFillet = value; }
    double getWebToeOfFillet() const { return m_webToeOfFillet; }
    void setWebToeOfFillet(double value) { m_webToeOfFillet = value; }
    double getFlangeThicknessInFlangeCenter() const;
    double getFlangeThicknessInQuarterWidth() const;
    // The counterpart of the flange methods for a sloped web, whose thickness changes over the
    // height. It has no field or setter here.
    double getWebThicknessInHeightCenter() const;

protected:
    StructuralSectionGeneralT() = default;

private:
    friend class PersistentClass<StructuralSectionGeneralT, StructuralSectionHotRolled>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionGeneralT(*this));
    }
    StructuralSectionGeneralShape getStructuralSectionGeneralShape_() const override {
        return StructuralSectionGeneralShape::GeneralT;
    }
    double getFlangeThicknessInFlangeCenter_() const;
    double getFlangeThicknessInQuarterWidth_() const;
    double getWebThicknessInHeightCenter_() const;

    // Flange fields first and web fields after them, unlike the constructor, which puts the web
    // slope last before the centroid.
    double m_flangeFillet = 0;
    double m_flangeToeOfFillet = 0;
    double m_slopedFlangeAngle = 0;
    double m_slopedWebAngle = 0;
    double m_topWebFillet = 0;
    double m_webToeOfFillet = 0;
};

class StructuralSectionGeneralU : public StructuralSectionHotRolled {
public:
    static const PersistentClass<StructuralSectionGeneralU, StructuralSectionHotRolled> kClass;

    // Interchangeable with the argument list of StructuralSectionGeneralI as far as the compiler
    // can see, so the class name at the call is what decides the shape.
    StructuralSectionGeneralU(double width, double height, double flangeThickness, double flangeThicknessLocation,
                              double flangeFillet, double flangeToeOfFillet, double slopedFlangeAngle,
                              double webThickness, double webFillet, double webToeOfFillet, double centroidHorizontal,
                              double centroidVertical, const StructuralSectionAnalysisParams* params);
    StructuralSectionGeneralU(const StructuralSectionGeneralU&) = default;

    double getFlangeFillet() const { return m_flangeFillet; }
    void setFlangeFillet(double value) { m_flangeFillet = value; }
    double getFlangeToeOfFillet() const { return m_flangeToeOfFillet; }
    void setFlangeToeOfFillet(double value) { m_flangeToeOfFillet = value; }
    double getSlopedFlangeAngle() const { return m_slopedFlangeAngle; }
    void setSlopedFlangeAngle(double value) { m_slopedFlangeAngle = value; }
    double getWebToeOfFillet() const { return m_webToeOfFillet; }
    void setWebToeOfFillet(double value) { m_webToeOfFillet = value; }
    double getFlangeThicknessInFlangeCenter() const;
    // Not the same place as in getFlangeThicknessInFlangeCenter: here it is the width of the
    // section that is halved, not the flange.
    double getFlangeThicknessInWidthCenter() const;

protected:
    StructuralSectionGeneralU() = default;

private:
    friend class PersistentClass<StructuralSectionGeneralU, StructuralSectionHotRolled>;

    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionGeneralU(*this));
    }
    StructuralSectionGeneralShape getStructuralSectionGeneralShape_() const override {
        return StructuralSectionGeneralShape::GeneralU;
    }
    double getFlangeThicknessInFlangeCenter_() const;
    double getFlangeThicknessInWidthCenter_() const;

    double m_flangeFillet = 0;
    double m_flangeToeOfFillet = 0;
    double m_slopedFlangeAngle = 0;
    double m_webToeOfFillet = 0;
};

// The hot-rolled class without slopes or toe distances: it adds a flange fillet and a top web
// fillet to the inherited thicknesses.
class StructuralSectionGeneralW : public StructuralSectionHotRolled {
public:
    static const PersistentClass<StructuralSectionGeneralW, StructuralSectionHotRolled> kClass;

    // The web fillet comes before the flange fillet here, while the I, T and U classes take the
    // flange fillet first. Neither thickness location is an argument; the inherited setters are
    // there for a caller that needs one.
    StructuralSectionGeneralW(double width, double height, double flangeThickness, double webThickness,
                              double webFillet, double flangeFillet, double topWebFillet, double centroidHorizontal,
                              double centroidVertical, const StructuralSectionAnalysisParams* params);
    StructuralSectionGeneralW(const StructuralSectionGeneralW&) = default;

    double getFlangeFillet() const { return m_flangeFillet; }
    void setFlangeFillet(double value) { m_flangeFillet = value; }
    double getTopWebFillet() const { return m_topWebFillet; }
    void setTopWebFillet(double value) { m_topWebFillet = value; }

protected:
    StructuralSectionGeneralW() = default;

private:
    friend class PersistentClass<StructuralSectionGeneralW, StructuralSectionHotRolled>;

    // As in the other general classes, a class derived from this one needs its own override to
    // keep its type when it is copied.
    Owner<StructuralSection> copyImpl_() const override {
        return Owner<StructuralSection>(new StructuralSectionGeneralW(*this));
    }
    StructuralSectionGeneralShape getStructuralSectionGeneralShape_() const override {
        return StructuralSectionGeneralShape::GeneralW;
    }

    // The web fillet that goes with these two is the inherited one, read through getWebFillet.
    double m_flangeFillet = 0;
    double m_topWebFillet = 0;
};

}  // namespace trabeon
