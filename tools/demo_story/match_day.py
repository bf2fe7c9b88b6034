"""The match day's content: the commentator's two scripts and the match screens' strings.

    Match Commentary        the pop-up messages of a jam: MATCH_MESSAGE_COMMAND names the message
                            type (MATCH_MESSAGE_PARAM_1 and _2 its parameters); each branch ends at
                            the text node that holds the message, and some set the pictures
                            (MATCH_MESSAGE_IMAGE, THEATRE_ACTOR_EMOTION for the commentator's face)
    Match Comic Commentary  the commentator's page before each jam ("JAM_1".."JAM_3") and after it
                            ("JAM_n_END", branching on MATCH_MESSAGE_PARAM_INT: 0 home ahead, 1 away
                            ahead, 2 level)

config/match_images.json names the commentator's faces and the pictures the scripts may ask for.
"""
from .dsl import Talk

COMMENTARY = "Match Commentary"
COMIC = "Match Comic Commentary"

# message type -> (emotion or "", picture or "", English, Italian, French)
MESSAGES = {
    "FIRST_LAPPED": ("SURPRISED", "", "A lap ahead already! That jammer is on fire.",
                     "Già un giro di vantaggio! Quella jammer è in fiamme.",
                     "Déjà un tour d'avance ! Cette jammeuse est en feu."),
    "SCORED_FIRST_POINT_AND_AHEAD": ("HAPPY", "", "First points on the board, and the home side leads!",
                                     "Primi punti in tabellone, e la squadra di casa è avanti!",
                                     "Premiers points au tableau, et l'équipe à domicile mène !"),
    "LARGE_ADVANTAGE": ("HAPPY", "", "What a gap! The crowd is on its feet.",
                        "Che distacco! Il pubblico è in piedi.", "Quel écart ! Le public est debout."),
    "LARGE_DISADVANTAGE": ("SURPRISED", "", "They are slipping away... somebody wake that pack up!",
                           "Stanno scappando... qualcuno svegli quel branco!",
                           "Elles s'échappent... que quelqu'un réveille ce pack !"),
    "ONE_MINUTE_TO_GO_OVERVIEW": ("", "", "One minute to go. Every pass counts now.",
                                  "Manca un minuto. Ora conta ogni sorpasso.",
                                  "Plus qu'une minute. Chaque passage compte."),
    "FRIENDLY_REFEREE": ("HAPPY", "CARD_FRIENDLY_REFEREE", "Is that referee smiling at the home bench?",
                         "Quell'arbitro sta sorridendo alla panchina di casa?",
                         "Cet arbitre sourit au banc local ?"),
    "MAGIC_MILK": ("SURPRISED", "CARD_MAGIC_MILK", "A glass of magic milk! Hold on to your helmets.",
                   "Un bicchiere di latte magico! Tenetevi il casco.",
                   "Un verre de lait magique ! Accrochez vos casques."),
    "END_MAGIC_MILK": ("", "CARD_MAGIC_MILK", "The magic milk wears off. Back to plain legs.",
                       "L'effetto del latte magico svanisce. Si torna alle gambe di sempre.",
                       "L'effet du lait magique s'estompe. Retour aux jambes ordinaires."),
    "SOFT_RIVALS": ("HAPPY", "CARD_SOFT_RIVALS", "The visitors look strangely gentle tonight.",
                    "Le ospiti sembrano stranamente gentili stasera.",
                    "Les visiteuses semblent étrangement douces ce soir."),
    "INVINCIBLE_30": ("SURPRISED", "CARD_INVINCIBLE_30", "Nothing can stop them now. Nothing!",
                      "Niente può fermarle adesso. Niente!", "Rien ne peut les arrêter. Rien !"),
    "ENERGY_BONUS": ("HAPPY", "CARD_ENERGY_BONUS", "Fresh legs for the whole home team!",
                     "Gambe fresche per tutta la squadra di casa!",
                     "Des jambes neuves pour toute l'équipe locale !"),
    "ENERGY_OVER_BURNING": ("SURPRISED", "", "Somebody is burning energy like there is no tomorrow.",
                            "Qualcuna brucia energia come se non ci fosse un domani.",
                            "Quelqu'une brûle son énergie comme s'il n'y avait pas de lendemain."),
    "TOWARDS_EXHAUSTION": ("SURPRISED", "", "Careful, coach: legs are getting heavy out there.",
                           "Attento, coach: là fuori le gambe si fanno pesanti.",
                           "Attention, coach : les jambes s'alourdissent."),
    "CLOSE_TO_EXHAUSTION": ("SURPRISED", "", "She can barely stand! Is anyone watching the energy?",
                            "Sta a malapena in piedi! Qualcuno guarda l'energia?",
                            "Elle tient à peine debout ! Quelqu'un surveille l'énergie ?"),
    "ENERGY_UNDER_BURNING": ("", "", "Saving herself for later? The jam is running out.",
                             "Si risparmia per dopo? La jam sta finendo.",
                             "Elle se garde pour plus tard ? Le jam se termine."),
    "BAD_COACHING": ("SURPRISED", "", "The bench is shouting orders nobody understands.",
                     "La panchina urla ordini che nessuno capisce.",
                     "Le banc crie des ordres que personne ne comprend."),
    "LOST_BY_EXHAUSTION": ("SURPRISED", "", "She is down and out. That is the end of it.",
                           "È a terra, sfinita. È finita.", "Elle est à terre, épuisée. C'est fini."),
}

# theme -> list of (English, Italian, French); a jam's end has three: home ahead, away ahead, level.
PAGES = {
    "JAM_1": [("Welcome to the rink! Two teams, one track, and a lot of bruises to come.",
               "Benvenuti in pista! Due squadre, una pista e tanti lividi in arrivo.",
               "Bienvenue sur la piste ! Deux équipes, un circuit et beaucoup de bleus à venir.")],
    "JAM_2": [("Second jam. The pack has warmed up; now it gets serious.",
               "Seconda jam. Il branco si è scaldato: ora si fa sul serio.",
               "Deuxième jam. Le pack s'est échauffé : maintenant, c'est sérieux.")],
    "JAM_3": [("Last jam! Whatever is left in those legs, now is the time.",
               "Ultima jam! Quello che resta in quelle gambe, è il momento di darlo.",
               "Dernier jam ! Ce qui reste dans ces jambes, c'est maintenant.")],
    "JAM_1_END": [("The home side takes the first jam. Sweet start!", "La squadra di casa prende la prima jam. Che inizio!",
                   "L'équipe locale remporte le premier jam. Joli départ !"),
                  ("The visitors take the first jam. The home bench looks worried.",
                   "Le ospiti prendono la prima jam. La panchina di casa sembra preoccupata.",
                   "Les visiteuses prennent le premier jam. Le banc local a l'air inquiet."),
                  ("Level after one jam. Nobody wants to blink first.", "Pari dopo una jam. Nessuno vuole cedere per primo.",
                   "Égalité après un jam. Personne ne veut céder.")],
    "JAM_2_END": [("Two jams in and the home team is ahead. Can they hold it?",
                   "Due jam e la squadra di casa è avanti. Reggerà?",
                   "Deux jams et l'équipe locale mène. Tiendra-t-elle ?"),
                  ("The visitors lead after two jams. One chance left!", "Le ospiti guidano dopo due jam. Resta un'occasione!",
                   "Les visiteuses mènent après deux jams. Il reste une chance !"),
                  ("Still level! The last jam will decide it.", "Ancora pari! Deciderà l'ultima jam.",
                   "Toujours à égalité ! Le dernier jam décidera.")],
    "JAM_3_END": [("And that is the bout! The home crowd goes wild.", "Ed è finita! Il pubblico di casa impazzisce.",
                   "Et c'est terminé ! Le public local est en délire."),
                  ("That is the bout, and the visitors take it home.", "È finita, e le ospiti se la portano a casa.",
                   "C'est terminé, et les visiteuses l'emportent."),
                  ("A draw! What a night on the track.", "Un pareggio! Che serata in pista.",
                   "Un match nul ! Quelle soirée sur la piste !")],
}

LABELS = {
    # the pages
    "NEXT_MATCH_%%": ("Tonight we skate against %%.", "Stasera pattiniamo contro %%.", "Ce soir, on patine contre %%."),
    "MATCH_OK": ("OK", "OK", "OK"),
    "MATCH_DAY": ("Match day", "Giorno di gara", "Jour de match"),
    "MATCH_GOOD_COACH_BONUS": ("Good coach bonus: your skaters' energy lasts longer",
                               "Bonus del buon coach: l'energia delle pattinatrici dura di più",
                               "Bonus du bon coach : l'énergie des patineuses dure plus longtemps"),
    "TEAM_PRESENTATION": ("%%, coached by %%", "%%, allenate da %%", "%%, entraînées par %%"),
    "PLAYER_ENERGY_SETUP": ("How hard will each skater push?", "Quanto spingerà ogni pattinatrice?",
                            "Jusqu'où chaque patineuse va-t-elle pousser ?"),
    "AD_TEXT": ("Roll with us: the rink's snack bar is open all night!", "Rotola con noi: il bar della pista è aperto tutta la notte!",
                "Roule avec nous : le snack de la piste est ouvert toute la nuit !"),
    "JAM_NUMBER": ("Jam %%", "Jam %%", "Jam %%"),
    "JAM_IS_OVER": ("The jam is over!", "La jam è finita!", "Le jam est terminé !"),
    "JAM_JAM": ("Jam", "Jam", "Jam"),
    "AUTOPLAY_THIS_JAM": ("Let the team play this jam", "Lascia giocare la squadra", "Laisser l'équipe jouer ce jam"),
    "MATCH_STATS": ("The match so far", "L'incontro finora", "Le match jusqu'ici"),
    "MATCH_STATS_TOTAL": ("Match score", "Punteggio dell'incontro", "Score du match"),
    "MATCH_JAM_TOBEPLAYED": ("To be played", "Da giocare", "À jouer"),
    "MATCH_PARTIAL_WINNING": ("Won", "Vinta", "Gagné"),
    "MATCH_PARTIAL_DRAW": ("Level", "Pari", "Égalité"),
    "MATCH_PARTIAL_LOSING": ("Lost", "Persa", "Perdu"),
    "MATCH_WON_EXCL": ("You won!", "Avete vinto!", "Vous avez gagné !"),
    "MATCH_DRAW_EXCL": ("A draw!", "Pareggio!", "Match nul !"),
    "MATCH_LOST_EXCL": ("You lost...", "Avete perso...", "Vous avez perdu..."),
    "MATCH_LOST_EXH_EXCL": ("Lost: a skater is exhausted", "Persa: una pattinatrice è sfinita",
                            "Perdu : une patineuse est épuisée"),
    "MATCH_LEAVING": ("Leaving the arena...", "Si lascia l'arena...", "On quitte l'arène..."),
    "MATCH_CANNOT_PLAY": ("This match cannot be played", "Questo incontro non si può giocare", "Ce match ne peut pas être joué"),
    "MATCH_CANNOT_PLAY_REASON": ("%%", "%%", "%%"),
    "TUTORIAL_NEXT": ("Next", "Avanti", "Suivant"),
    "TUTORIAL_PREVIOUS": ("Back", "Indietro", "Retour"),
    "TUTORIAL_1": ("Roller derby", "Roller derby", "Roller derby"),
    "TUTORIAL_2": ("Two teams of five skate the same oval, counter-clockwise.",
                   "Due squadre da cinque pattinano sullo stesso ovale, in senso antiorario.",
                   "Deux équipes de cinq patinent sur le même ovale, dans le sens inverse des aiguilles d'une montre."),
    "TUTORIAL_3": ("Each team has one jammer (the star on the helmet): she scores.",
                   "Ogni squadra ha una jammer (la stella sul casco): è lei che segna.",
                   "Chaque équipe a une jammeuse (l'étoile sur le casque) : c'est elle qui marque."),
    "TUTORIAL_4": ("The other four are blockers: together they are the pack.",
                   "Le altre quattro sono bloccatrici: insieme sono il branco.",
                   "Les quatre autres sont bloqueuses : ensemble, elles forment le pack."),
    "TUTORIAL_5": ("Scoring", "Segnare", "Marquer"),
    "TUTORIAL_6": ("Once through the pack, the jammer scores a point for every rival she passes on the next laps.",
                   "Superato il branco, la jammer segna un punto per ogni avversaria che sorpassa nei giri dopo.",
                   "Une fois le pack passé, la jammeuse marque un point par rivale dépassée aux tours suivants."),
    "TUTORIAL_7": ("The first jammer out of the pack is the lead jammer: the gold star marks her.",
                   "La prima jammer fuori dal branco è la lead jammer: la segna la stella d'oro.",
                   "La première jammeuse sortie du pack est la lead jammer : l'étoile dorée la désigne."),
    "TUTORIAL_8": ("Fouls send a skater to the penalty box for a while.",
                   "I falli mandano una pattinatrice in panca puniti per un po'.",
                   "Les fautes envoient une patineuse en prison un moment."),
    "TUTORIAL_9": ("Your part", "Il tuo ruolo", "Ton rôle"),
    "TUTORIAL_10": ("Command your jammer and your blockers in real time, and mind everyone's energy.",
                    "Guida la tua jammer e le bloccatrici in tempo reale, e bada all'energia di tutte.",
                    "Dirige ta jammeuse et tes bloqueuses en temps réel, et surveille l'énergie de toutes."),
    "TUTORIAL_11": ("Three jams make a bout. Good luck, coach!", "Tre jam fanno un incontro. Buona fortuna, coach!",
                    "Trois jams font un match. Bonne chance, coach !"),
    "CONTROLS_KEYBOARD": ("Keys", "Tasti", "Touches"),
    "CONTROLS_PAD": ("Pad", "Pad", "Manette"),
    "CONTROLS_MATCH_POINTER": ("Or click the buttons at the bottom of the screen.",
                               "Oppure clicca i pulsanti in fondo allo schermo.",
                               "Ou clique sur les boutons en bas de l'écran."),
    # the standings
    "STANDINGS_YOUR": ("Your team", "La tua squadra", "Ton équipe"),
    "STANDINGS_YOUR_COACH": ("Coach", "Allenatore", "Coach"),
    "STANDINGS_BOTTOM_TIER": ("Second tier", "Seconda fascia", "Deuxième division"),
    "STANDINGS_TOP_TIER": ("Top tier", "Prima fascia", "Première division"),
    "GOOD_COACH_LABEL": ("Good coach bonus", "Bonus del buon coach", "Bonus du bon coach"),
    "GOOD_COACH_HAS": ("Earned", "Ottenuto", "Obtenu"),
    "GOOD_COACH_HAS_NOT": ("Not yet", "Non ancora", "Pas encore"),
    "STANDINGS_NEXT_MATCH": ("Next match", "Prossimo incontro", "Prochain match"),
    "STANDINGS_RESULTS": ("Latest results", "Ultimi risultati", "Derniers résultats"),
    "NO_MATCHES_YET": ("No matches played yet", "Nessun incontro giocato", "Aucun match joué"),
    # the scoreboard and the notices
    "JAM_LEADING": ("Lead jammer", "Lead jammer", "Lead jammer"),
    "JAM_SITTING": ("In the box", "In panca puniti", "En prison"),
    "JAM_STOP_ENABLED": ("You may end the jam now", "Ora puoi chiudere la jam", "Tu peux arrêter le jam"),
    "MATCH_ENERGY_BONUS": ("%% gains %% energy", "%% guadagna %% di energia", "%% gagne %% d'énergie"),
    "MATCH_ENERGY_MALUS": ("%% loses %% energy", "%% perde %% di energia", "%% perd %% d'énergie"),
    "MATCH_TEAM_ENERGY_BONUS": ("Everyone gains %% energy", "Tutte guadagnano %% di energia", "Toutes gagnent %% d'énergie"),
    "MATCH_TEAM_ENERGY_MALUS": ("Everyone loses %% energy", "Tutte perdono %% di energia", "Toutes perdent %% d'énergie"),
    # the controls
    "HIT_LABEL": ("Hit", "Colpisci", "Frapper"),
    "DODGE_LABEL": ("Dodge", "Schiva", "Esquiver"),
    "RUN_LABEL": ("Sprint", "Scatta", "Sprinter"),
    "JUMP_LABEL": ("Jump", "Salta", "Sauter"),
    "STRATEGY_LABEL": ("Strategy", "Strategia", "Stratégie"),
    "BOMB_LABEL": ("Bomb", "Bomba", "Bombe"),
    "WALL_LABEL": ("Wall", "Muro", "Mur"),
    "BACK_LABEL": ("Get behind", "Dietro", "Derrière"),
    "SCATTER_LABEL": ("Scatter", "Sparpaglia", "Disperser"),
    "SWITCH_LABEL": ("Switch", "Cambia", "Changer"),
    "JAMMER_CONTROLS": ("Jammer", "Jammer", "Jammeuse"),
    "BLOCKER_CONTROLS": ("Blockers", "Bloccatrici", "Bloqueuses"),
    "END_JAM": ("End the jam", "Chiudi la jam", "Arrêter le jam"),
    "BAD_ORDER": ("Bad order!", "Ordine sbagliato!", "Mauvais ordre !"),
    "GUARD": ("Guard!", "In guardia!", "En garde !"),
    "JUMPING": ("Jump!", "Salto!", "Saut !"),
    "ENERGY_WASTED": ("Energy wasted", "Energia sprecata", "Énergie gaspillée"),
    "BOMB_MESSAGE": ("Bomb!", "Bomba!", "Bombe !"),
    "WALL_MESSAGE": ("Wall up!", "Muro!", "Mur !"),
    "SCATTER_MESSAGE": ("Scatter!", "Sparpagliatevi!", "Dispersez-vous !"),
    "BEHIND_MESSAGE": ("Get behind!", "Tutte dietro!", "Toutes derrière !"),
    "OPENUP_MESSAGE": ("Open up!", "Apritevi!", "Ouvrez !"),
    "GET_BEHIND_TEAM": ("Behind me!", "Dietro di me!", "Derrière moi !"),
    "OUT_OF_BOUNDS": ("Out of bounds", "Fuori pista", "Hors piste"),
    "PLAYER_FOUL": ("Foul!", "Fallo!", "Faute !"),
    "SIDE_FAILED": ("No room to jump", "Niente spazio per saltare", "Pas de place pour sauter"),
    "NO_SPACE_FOR_JUMP": ("No room", "Niente spazio", "Pas de place"),
    "NO_ONE_TO_HIT": ("No one to hit", "Nessuna da colpire", "Personne à frapper"),
    "MISS_MESSAGE": ("Missed!", "Mancata!", "Raté !"),
    "FOUL_CAUGHT_ME": ("Caught!", "Beccata!", "Prise !"),
    "HOME_LEAD": ("Lead!", "In testa!", "En tête !"),
    "JAMMER_SCORED": ("Points!", "Punti!", "Points !"),
    "FEELING_MAGIC": ("Magic!", "Magia!", "Magie !"),
    "MOVING_ASIDE_0": ("Excuse me!", "Permesso!", "Pardon !"),
    "MOVING_ASIDE_1": ("Coming through!", "Passo io!", "Je passe !"),
    "MOVING_ASIDE_2": ("Make way!", "Largo!", "Place !"),
    # the cards by their ids (the card notice and the strategy screen's titles)
    "ENERGY_BONUS": ("Energy bonus", "Bonus energia", "Bonus d'énergie"),
    "MAGIC_MILK": ("Magic milk", "Latte magico", "Lait magique"),
    "SOFT_RIVALS": ("Soft rivals", "Avversarie morbide", "Rivales en douceur"),
    "FRIENDLY_REFEREE": ("Friendly referee", "Arbitro amico", "Arbitre amical"),
    "INVINCIBLE_30": ("Invincible 30", "Invincibile 30", "Invincible 30"),
    "USED_MAGIC_MILK": ("Drank the magic milk", "Bevuto il latte magico", "A bu le lait magique"),
    "USED_MAGIC_MILK_PLOT": ("One glass in the middle of a jam, and the whole team flew.",
                             "Un bicchiere a metà jam, e tutta la squadra ha volato.",
                             "Un verre en plein jam, et toute l'équipe s'est envolée."),
    # the strategy screen
    "STRATEGY_ENERGY_SECTION": ("Energy", "Energia", "Énergie"),
    "STRATEGY_SPECIAL_SECTION": ("Team actions and cards", "Azioni di squadra e carte", "Actions d'équipe et cartes"),
    "STRATEGY_GO": ("Go!", "Via!", "Go !"),
    "JAMMER_HOME": ("Your jammer", "La tua jammer", "Ta jammeuse"),
    "JAMMER_AWAY": ("Their jammer", "La loro jammer", "Leur jammeuse"),
    "SELECT_A_TEAM_ACTION": ("Pick an action", "Scegli un'azione", "Choisis une action"),
    "PICK_YOUR_TEAM_ACTIONS": ("It runs as soon as the jam goes on.", "Parte appena la jam riprende.",
                               "Elle part dès que le jam reprend."),
    "DELTA_ON_AVAILABLE_BURN": ("over budget", "oltre il budget", "au-delà du budget"),
    "DELTA_ON_AVAILABLE_SAVE": ("saved", "risparmiata", "économisée"),
    "MATCH_ELAPSED_%%_%%": ("Jam %% of %%", "Jam %% di %%", "Jam %% sur %%"),
    "JAM_TIME_REMAINING_%%": ("%% s left", "%% s rimasti", "%% s restantes"),
    "MATCH_ENERGY": ("Energy", "Energia", "Énergie"),
    "ENERGY_USAGE_LOW": ("Low", "Poca", "Peu"),
    "ENERGY_USAGE_MEDIUM": ("Mid", "Media", "Moyen"),
    "ENERGY_USAGE_HIGH": ("High", "Tanta", "Fort"),
    "BOMBS_BUTTON": ("Bomb (%% left)", "Bomba (ne restano %%)", "Bombe (encore %%)"),
    "BOMBS_BUTTON_NO": ("No bombs left", "Bombe finite", "Plus de bombes"),
    "BOMB_INFO": ("Stuns every blocker on the track, theirs longer than ours.",
                  "Stordisce tutte le bloccatrici in pista, le loro più a lungo delle nostre.",
                  "Étourdit toutes les bloqueuses en piste, les leurs plus longtemps que les nôtres."),
    "WALL": ("Wall", "Muro", "Mur"),
    "WALL_INFO": ("The blockers line up across the track to stop their jammer.",
                  "Le bloccatrici si schierano di traverso per fermare la loro jammer.",
                  "Les bloqueuses s'alignent en travers de la piste pour arrêter leur jammeuse."),
    "SCATTER": ("Scatter", "Sparpaglia", "Disperser"),
    "SCATTER_INFO": ("The blockers spread out to open lanes for our jammer.",
                     "Le bloccatrici si allargano per aprire varchi alla nostra jammer.",
                     "Les bloqueuses s'écartent pour ouvrir des couloirs à notre jammeuse."),
    "GET_BEHIND": ("Get behind", "Dietro", "Derrière"),
    "GET_BEHIND_INFO": ("The blockers drop back behind the pivot.", "Le bloccatrici arretrano dietro la pivot.",
                        "Les bloqueuses reculent derrière la pivot."),
    "ENDJAM_INFO": ("Ends the jam now, while you lead.", "Chiude subito la jam, mentre sei in testa.",
                    "Arrête le jam tout de suite, pendant que tu mènes."),
    "ENERGY_BONUS_INFO": ("Every home skater gains 300 energy.", "Ogni pattinatrice di casa guadagna 300 di energia.",
                          "Chaque patineuse locale gagne 300 d'énergie."),
    "FRIENDLY_REFEREE_INFO": ("The referees miss our fouls for the rest of the jam.",
                              "Gli arbitri non vedono i nostri falli per il resto della jam.",
                              "Les arbitres ne voient pas nos fautes jusqu'à la fin du jam."),
    "INVINCIBLE_30_INFO": ("Our actions cannot fail for a while.", "Le nostre azioni non falliscono per un po'.",
                           "Nos actions ne peuvent pas échouer pendant un moment."),
    "SOFT_RIVALS_INFO": ("Their blockers stop hitting our jammer this jam.",
                         "Le loro bloccatrici smettono di colpire la nostra jammer in questa jam.",
                         "Leurs bloqueuses cessent de frapper notre jammeuse pendant ce jam."),
    "MAGIC_MILK_INFO": ("More energy and a second chance on every action, for a while.",
                        "Più energia e una seconda possibilità per ogni azione, per un po'.",
                        "Plus d'énergie et une seconde chance à chaque action, pendant un moment."),
    "SELECTED_SPECIAL": ("Selected", "Selezionata", "Sélectionnée"),
    "SELECTED_SPECIAL_DISABLED": ("Not available now: Go only closes.", "Non disponibile ora: Via chiude soltanto.",
                                  "Pas disponible : Go ne fait que fermer."),
    "WARN_HIGH_ENERGY_USAGE": ("Your skaters are burning energy too fast. Slow some of them down!",
                               "Le tue pattinatrici bruciano energia troppo in fretta. Rallentane qualcuna!",
                               "Tes patineuses brûlent leur énergie trop vite. Ralentis-en quelques-unes !"),
}


def commentary():
    t = Talk(COMMENTARY, "Logic", "route")
    types = list(MESSAGES)
    t.multi("route", [f'MATCH_MESSAGE_COMMAND == "{k}"' for k in types], [f"say-{k}" for k in types] + [""])
    for k, (emotion, picture, en, it, fr) in MESSAGES.items():
        pictures = ""
        if emotion:
            pictures += '{THEATRE_ACTOR_EMOTION = "%s"}' % emotion
        if picture:
            pictures += '{MATCH_MESSAGE_IMAGE = "%s"}' % picture
        # The pictures are set by the message's own node: the first text node is the message.
        t.text(f"say-{k}", pictures + en, tr=(pictures + it, pictures + fr))
    return t


def comic():
    t = Talk(COMIC, "Logic", "route")
    themes = list(PAGES)
    t.multi("route", [f'MATCH_MESSAGE_COMMAND == "{k}"' for k in themes], [f"page-{k}" for k in themes] + [""])
    for theme, texts in PAGES.items():
        if len(texts) == 1:
            en, it, fr = texts[0]
            t.text(f"page-{theme}", en, tr=(it, fr))
            continue
        names = [f"{theme}-home", f"{theme}-away", f"{theme}-level"]
        t.multi(f"page-{theme}", ["MATCH_MESSAGE_PARAM_INT == 0", "MATCH_MESSAGE_PARAM_INT == 1"], names)
        for name, (en, it, fr) in zip(names, texts):
            t.text(name, en, tr=(it, fr))
    return t


def images():
    faces = [("COMMENTATOR_DEFAULT", "match/commentator_neutral"), ("COMMENTATOR_HAPPY", "match/commentator_happy"),
             ("COMMENTATOR_SURPRISED", "match/commentator_surprised")]
    cards = [(f"CARD_{c}", f"cards/{c.lower()}") for c in
             ("ENERGY_BONUS", "FRIENDLY_REFEREE", "INVINCIBLE_30", "SOFT_RIVALS", "MAGIC_MILK")]
    return {
        "_about": "The match's pictures by name (the commentator's faces, the pictures the commentary asks for), "
                  "looked up ignoring case. Written by tools/gen_demo_story.py.",
        "FallbackSprite": "ui/missing",
        "Images": [{"Name": n, "Image": i} for n, i in faces + cards],
    }


def add(build):
    build.add(commentary())
    build.add(comic())
    build.labels.update(LABELS)
    build.config["match_images"] = images()
