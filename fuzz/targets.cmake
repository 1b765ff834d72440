# The fuzz targets and the seed corpora each one runs over; read by fuzz/CMakeLists.txt (which
# builds them with clang) and by tests/CMakeLists.txt (which runs them over their corpora).
set(RESCUE_FUZZ_TARGETS fuzz_json_reader fuzz_mediation_document fuzz_scenario_parser
  fuzz_analytics_document fuzz_cross_promotion fuzz_request_paths fuzz_http_request)
set(RESCUE_FUZZ_SEEDS_fuzz_json_reader
  fuzz/corpus/json_reader tests/data/JSONTestSuite/test_parsing assets)
set(RESCUE_FUZZ_SEEDS_fuzz_mediation_document
  fuzz/corpus/mediation_document assets)
set(RESCUE_FUZZ_SEEDS_fuzz_scenario_parser
  fuzz/corpus/scenario_parser tests/scenarios)
set(RESCUE_FUZZ_SEEDS_fuzz_analytics_document
  fuzz/corpus/analytics_document content/KavoAnalytics assets)
set(RESCUE_FUZZ_SEEDS_fuzz_cross_promotion
  fuzz/corpus/cross_promotion content/CrossPromotion)
set(RESCUE_FUZZ_SEEDS_fuzz_request_paths
  fuzz/corpus/request_paths)
set(RESCUE_FUZZ_SEEDS_fuzz_http_request
  fuzz/corpus/http_request)
