// Converting lengths between device pixels, millimetres, centimetres and inches.
#include <jv32/Geometry.h>

#include <windows.h>

namespace {

// Relies on MU_PIXELS being the lowest and MU_INCHES the highest enumerator; a unit added outside
// that span would be refused.
bool IsUnit(MeasureUnit unit)
{
    return unit >= MU_PIXELS && unit <= MU_INCHES;
}

// A device's resolution along one axis: pixels across its size in millimetres.
struct Resolution {
    int pixels;
    int millimetres;
};

// Fails without a context or when either figure is not positive, since both serve as divisors
// later, in ConvertOne and in the float form.
bool ResolutionOf(HDC dc, int vertical, Resolution& out)
{
    if (!dc)
        return false;
    out.pixels = GetDeviceCaps(dc, vertical ? VERTRES : HORZRES);
    out.millimetres = GetDeviceCaps(dc, vertical ? VERTSIZE : HORZSIZE);
    return out.pixels > 0 && out.millimetres > 0;
}

// The factor by which the integer form's stored values exceed the target unit.
int ScaleFactor(MeasureUnit target, MeasureUnit source)
{
    if (source == MU_PIXELS)
        return 100; // hundredths of the target unit
    if (target == MU_PIXELS)
        return source == MU_MILLIMETERS ? 1000
            : source == MU_CENTIMETERS  ? 100
                                        : 0; // that of the step to inches
    if (source == MU_MILLIMETERS)
        return target == MU_INCHES ? 1000 : 10; // to centimetres the millimetres stand, ten to the unit
    if (source == MU_CENTIMETERS)
        return target == MU_INCHES ? 100 : 1;
    return 1;
}

int ConvertOne(int v, MeasureUnit target, MeasureUnit source, const Resolution& res)
{
    if (source == MU_PIXELS) {
        // Pixels go through hundredths of an inch whatever the target: on 1920 pixels over 508 mm,
        // 96 pixels give 96 * 508000 / 487680 = 100, which the switch turns into 2540 hundredths
        // of a millimetre. MulDiv keeps a 64-bit product and rounds at each step.
        int hundredthsOfInch = MulDiv(v, res.millimetres * 1000, res.pixels * 254);
        switch (target) {
        case MU_MILLIMETERS:
            return MulDiv(hundredthsOfInch, 2540, 100);
        case MU_CENTIMETERS:
            return MulDiv(hundredthsOfInch, 254, 100);
        default:
            return hundredthsOfInch;
        }
    }
    if (target == MU_PIXELS) {
        // Millimetres become thousandths of an inch and centimetres hundredths, matching the 1000
        // and 100 of ScaleFactor: 10 mm gives 394, 1 cm gives 39.
        int inches = source == MU_INCHES ? v : MulDiv(v, 10000, 254);
        // Multiplies by pixels per inch, 1920 * 25.4 / 508 = 96 on the same device, with both
        // sides taken ten times to stay in integers.
        return MulDiv(inches, res.pixels * 254, res.millimetres * 10);
    }
    switch (source) {
    case MU_MILLIMETERS:
        return target == MU_INCHES ? MulDiv(v, 10000, 254) : v;
    case MU_CENTIMETERS:
        return target == MU_INCHES ? MulDiv(v, 10000, 254) : MulDiv(v, 10, 1);
    default:
        return target == MU_MILLIMETERS ? MulDiv(v, 2540, 100) : MulDiv(v, 254, 100);
    }
}

// Millimetres per unit, for the exact float form.
double MillimetresPer(MeasureUnit unit)
{
    switch (unit) {
    case MU_MILLIMETERS:
        return 1.0;
    case MU_CENTIMETERS:
        return 10.0;
    // Inches; the float form handles MU_PIXELS itself, so pixels do not reach this branch.
    default:
        return 25.4;
    }
}

} // namespace

int ConvertUnits(HDC dc, int vertical, int* values, int n, MeasureUnit target, MeasureUnit source)
{
    // Each refusal comes before the loop, so the array is not left partly converted. A null array
    // is accepted when n is 0.
    if (target == source || !IsUnit(target) || !IsUnit(source) || (n > 0 && !values))
        return 0;
    Resolution res {};
    bool device = target == MU_PIXELS || source == MU_PIXELS;
    if (device && !ResolutionOf(dc, vertical, res))
        return 0;
    for (int i = 0; i < n; ++i)
        values[i] = ConvertOne(values[i], target, source, res);
    return ScaleFactor(target, source);
}

void ConvertUnits(HDC dc, int vertical, float* values, int n, MeasureUnit target, MeasureUnit source)
{
    if (target == source || !IsUnit(target) || !IsUnit(source) || !values)
        return;
    Resolution res {};
    bool device = target == MU_PIXELS || source == MU_PIXELS;
    if (device && !ResolutionOf(dc, vertical, res))
        return;
    const double pixelsPerMillimetre = device ? static_cast<double>(res.pixels) / res.millimetres : 1.0;
    for (int i = 0; i < n; ++i) {
        // Going through millimetres needs one factor per unit instead of one per pair: 2 cm is 20
        // mm, then 20 / 25.4 = 0.787 inches.
        double millimetres
            = source == MU_PIXELS ? values[i] / pixelsPerMillimetre : values[i] * MillimetresPer(source);
        values[i] = static_cast<float>(
            target == MU_PIXELS ? millimetres * pixelsPerMillimetre : millimetres / MillimetresPer(target));
    }
}
