#pragma once

namespace velmora {

// The marker query every template movie, the closing movie and the background demonstration
// movie answer, and the one the start-up movie answers: a movie answers `name` with `value`
// through a marker whose comment is "name=value".
inline constexpr const char* kTemplateMarker = "l_x_z_q_r_f_c_x_c";
inline constexpr const char* kTemplateMarkerAnswer = "l_x_z_k_t_f_c_s_y_q_rx_c_w_j";
inline constexpr const char* kStartupMarker = "l_x_z_f_c_q_d_x_c";
inline constexpr const char* kStartupMarkerAnswer = "l_x_z_f_c_s_y_q_d_x_c_w_j";

} // namespace velmora
