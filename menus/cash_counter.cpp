#include "menus/cash_counter.h"

namespace rescue {

CashCounter::CashCounter(engine::Component& owner, bool logBalances) : owner_(owner), logBalances_(logBalances) {}

void CashCounter::Update_Cash(int, engine::Text*, engine::AudioSource*) {}

engine::Routine CashCounter::Cash_Animation(std::uint64_t, int, int, engine::Ref<engine::Text>,
                                            engine::Ref<engine::AudioSource>) {
  co_return;
}

}  // namespace rescue
