#pragma once
// The vehicle-efficiency multiplier as the vehicle kinds divide by it: 0, negative or broken
// counts as 1 (a resistance divided by 0 would be infinite).
namespace Kestova {

float SafeVehicleEfficiencyMultiplier();

} // namespace Kestova
