# Three libraries, each on the one before; top/ is in none.
set(TARVEX_LAYER_FOLDERS "low|fx_low|r;mid|fx_mid|f;high|fx_high|r")
set(TARVEX_LAYER_REACH_fx_low "fx_low")
set(TARVEX_LAYER_REACH_fx_mid "fx_mid;fx_low")
set(TARVEX_LAYER_REACH_fx_high "fx_high;fx_mid;fx_low")
