#pragma once
// Sine, cosine and arc tangent that give the same bits on every processor
// and C library. The C library's own differ in the last bit between
// builds (glibc's atan2f between x86-64 and ARM64; Android's libm is another
// implementation altogether), and node rotations reach collision boxes,
// so a replay could end differently on a phone.
//
// Computed in double precision from the four basic operations and square
// roots alone (exactly rounded by IEEE 754), then rounded to float: within
// one float ulp of the true value. Angles in radians; sine and cosine reduce
// by a double 2 pi, accurate for |x| below about 1e6.

namespace qe {

float stableSin(float radians);
float stableCos(float radians);
// The angle of (x, y) from the x axis in [-pi, pi], with atan2's signs and
// special cases (zeros, infinities, NaN).
float stableAtan2(float y, float x);

} // namespace qe
