#pragma once

namespace brevane {

constexpr int kScreenSize = 768;  // the window is kScreenSize x kScreenSize pixels

}  // namespace brevane
