// The version nerak reports (--version, the SARIF tool record and the
// manual pages).
#pragma once

namespace nerak {
constexpr char nerak_version[] = "1.0.0";
constexpr char nerak_release_date[] = "2027-01-04";
}
