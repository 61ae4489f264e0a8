// The table of the seven mechanisms.

#include "engine/Mechanisms.h"

#include "model/SizeItem.h"

namespace harvel {

namespace {

// Keeps one constant record per mechanism and looks it up by position; the calculation is held as
// a function pointer, so a lookup runs none. Mask bits start at 2: index 0 gives 2, index 6 gives
// 128.
constexpr int Bit(int index) {
    return 1 << (index + 1);
}

// Row order matters: InfoOf subscripts this array with IndexOf, so a moved row would answer for
// another mechanism.
const std::array<MechanismInfo, kMechanismCount> kInfo = {{
    {Mechanism::BallScrew, 1, 0, Bit(0), "滾珠導螺桿傳動裝置", &BallScrewCalculation},
    {Mechanism::RackAndPinion, 2, 1, Bit(1), "齒條傳動裝置", &RackAndPinionCalculation},
    {Mechanism::RollFeed, 3, 2, Bit(2), "滾筒裝置", &RollFeedCalculation},
    {Mechanism::RotaryTable, 4, 3, Bit(3), "分度加工裝置", &RotaryTableCalculation},
    {Mechanism::WheelCart, 5, 4, Bit(4), "自走車", &WheelCartCalculation},
    {Mechanism::Conveyor, 6, 5, Bit(5), "傳送帶運輸裝置", &ConveyorCalculation},
    {Mechanism::Elevator, 7, 6, Bit(6), "電梯傳送裝置", &ElevatorCalculation},
}};

}  // namespace

const MechanismInfo& InfoOf(Mechanism mechanism) {
    return kInfo[static_cast<std::size_t>(IndexOf(mechanism))];
}

}  // namespace harvel
