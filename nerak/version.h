// The version nerak reports (--version and the SARIF tool record).
#pragma once

namespace nerak {
constexpr char nerak_version[] = "1.0.0";
}
